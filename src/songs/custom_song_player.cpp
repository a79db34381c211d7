#include "src/songs/custom_song_player.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "src/chart/midi_player.h"
#include "src/core/game_manager.h"
#include "src/songs/custom_song_scores.h"
#include "src/songs/own_songs_chooser.h"
#include "src/songs/songs_command.h"

using engine::Log;

void CustomSongPlayer::Begin(const engine::Options& options) {
    songsFolder = SongsCommand::SongsFolder(options);
    OwnSongsChooser::AttachToLevelScenes();
}

std::shared_ptr<engine::AudioClip> CustomSongPlayer::Clip(const PlayableSong& song) {
    if (auto kept = Kept(song.song.audio)) return kept;
    Keep(song.song.audio, engine::AudioClip::LoadFile(song.song.audio));
    return clip;
}

std::shared_ptr<engine::AudioClip> CustomSongPlayer::Kept(const std::filesystem::path& file) {
    return clip && clipFile == file ? clip : nullptr;
}

void CustomSongPlayer::Keep(const std::filesystem::path& file, std::shared_ptr<engine::AudioClip> loaded) {
    clip = std::move(loaded);
    clipFile = clip ? file : std::filesystem::path();
}

std::optional<OwnSong> CustomSongPlayer::MakeOwnSong(const PlayableSong& song, std::string& error) {
    OwnSong own;
    own.name = song.Id();
    own.title = song.Caption();
    own.clip = Clip(song);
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
    manager->midiPlayer->SetOwnSong(std::move(*own));
    return true;
}

std::optional<PlayableSong> CustomSongPlayer::LoadByName(const std::string& name, std::string& error) {
    const SongLibrary library = SongLibrary::Scan(songsFolder);
    const CustomSong* found = PlayableSong::Find(library, name);
    if (!found) {
        error = Log::Cat("no song '", name, "' in ", songsFolder.string());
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
    clip.reset();
    clipFile.clear();
}
