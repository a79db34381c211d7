#include "src/songs/custom_song_player.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "src/chart/midi_player.h"
#include "src/core/game_manager.h"
#include "src/songs/custom_song_scores.h"
#include "src/songs/drum_stem_player.h"
#include "src/songs/library_scan.h"
#include "src/songs/own_songs_chooser.h"
#include "src/songs/song_scanner.h"
#include "src/songs/songs_command.h"

using engine::Log;

void CustomSongPlayer::Begin(const engine::Options& options) {
    SetSongsFolder(SongsCommand::SongsFolder(options), options.Has("songs"));
    SetDataFolder(SongsCommand::DataFolder(options));
    OwnSongsChooser::AttachToLevelScenes();
}

void CustomSongPlayer::SetDataFolder(const std::filesystem::path& folder) {
    dataFolder = folder;
    SongLibrary::SetGeneratedChartsFolder(folder.empty() ? std::filesystem::path() : folder / "charts");
}

std::vector<LibraryRoot> CustomSongPlayer::Roots() {
    return LibraryFolders::Roots(songsFolder, songsFolderNamed, LibraryFolders::Remembered(), dataFolder);
}

SongLibrary CustomSongPlayer::ScanSongs() { return SongScanner::ScanAll(Roots()); }

void CustomSongPlayer::StartLibraryScan(bool again) { LibraryScan::Start(Roots(), again); }

StemMix CustomSongPlayer::Clip(const PlayableSong& song) {
    if (auto kept = Kept(song.song.folder)) return *kept;
    Keep(song.song.folder, StemMix::Load(song.song));
    return clip;
}

std::optional<StemMix> CustomSongPlayer::Kept(const std::filesystem::path& folder) {
    if (!clip.backing || clipFolder != folder) return std::nullopt;
    return clip;
}

void CustomSongPlayer::Keep(const std::filesystem::path& folder, StemMix loaded) {
    clip = std::move(loaded);
    clipFolder = clip.backing ? folder : std::filesystem::path();
}

std::optional<OwnSong> CustomSongPlayer::MakeOwnSong(const PlayableSong& song, std::string& error) {
    OwnSong own;
    own.name = song.Id();
    own.title = song.Caption();
    own.clip = Clip(song).backing;
    if (!own.clip) {
        error = Log::Cat("the audio of ", song.Id(), " cannot be decoded");
        return std::nullopt;
    }
    own.charts = {song.normal.ToGameChart(), song.hard.ToGameChart()};
    // Both difficulties share their stage cuts.
    for (size_t k = 0; k < own.markers.size(); ++k) own.markers[k] = static_cast<float>(song.hard.markers[k]);
    own.records = std::make_shared<CustomSongScores>(song.Id());
    return own;
}

bool CustomSongPlayer::Play(const PlayableSong& song, std::string& error) {
    std::optional<OwnSong> own = MakeOwnSong(song, error);
    GameManager* manager = GameManager::Instance();
    if (!own || !manager || !manager->midiPlayer) {
        if (error.empty()) error = "there is no chart player";
        return false;
    }
    Log::Info(Log::Cat("own song: ", song.Caption()));
    DrumStemPlayer::Attach(manager->midiPlayer->Source(), own->clip, Clip(song).drums);
    manager->midiPlayer->SetOwnSong(std::move(*own));
    return true;
}

std::optional<PlayableSong> CustomSongPlayer::LoadByName(const std::string& name, std::string& error) {
    const SongLibrary library = ScanSongs();
    const CustomSong* found = PlayableSong::Find(library, name);
    if (!found) {
        error = Log::Cat("no song '", name, "' in ", songsFolder.string());
        if (Roots().size() > 1) error += " or the folders added in the game";
        for (const SkippedSong& skipped : library.skipped) {
            if (skipped.folder.filename() == name) error += Log::Cat(" (skipped: ", skipped.reason, ")");
        }
        return std::nullopt;
    }
    return PlayableSong::Load(*found, error);
}

bool CustomSongPlayer::PlayByName(const std::string& name, std::string& error) {
    std::optional<PlayableSong> song = LoadByName(name, error);
    return song && Play(*song, error);
}

void CustomSongPlayer::Forget() {
    clip = {};
    clipFolder.clear();
}
