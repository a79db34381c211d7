// CustomSongPlayer: hands one of the player's songs to the chart player, which then plays its
// audio, its chart and its stage cuts in the level scene in place of the level's own song. The
// audio is decoded once and kept while the same file is asked for again (the preview in the
// free-play chooser, then the stages). Also knows the songs folder of this run.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/options.h"
#include "src/chart/own_song.h"
#include "src/songs/library_folders.h"
#include "src/songs/playable_song.h"
#include "src/songs/stem_mix.h"

namespace engine {
class AudioClip;
}

class CustomSongPlayer {
public:
    // Remembers the songs folder (--songs, or the one in the data folder) and where derived files
    // go (the library caches, automatic charts), and lets the level scenes' choosers list its songs.
    static void Begin(const engine::Options& options);
    // The main songs folder; `named`: the player named it (--songs), so its absence is worth saying.
    static const std::filesystem::path& SongsFolder() { return songsFolder; }
    static void SetSongsFolder(std::filesystem::path folder, bool named = false) {
        songsFolder = std::move(folder);
        songsFolderNamed = named;
    }
    static void SetDataFolder(const std::filesystem::path& dataFolder);
    // Every folder the library reads: the main one, then those the player added in the game.
    static std::vector<LibraryRoot> Roots();
    // Those folders scanned the way the game does (through the caches), on the calling thread.
    static SongLibrary ScanSongs();
    // Starts the shared worker scan of those folders unless it runs or ran already (LibraryScan).
    static void StartLibraryScan(bool again = false);

    // The song's audio (backing and drum stem); a null backing (and a logged error) when it
    // cannot be decoded.
    static StemMix Clip(const PlayableSong& song);
    // The audio of the song in `folder` when it is the one kept, else nothing; Keep makes `mix`
    // the one kept (loaded elsewhere, e.g. away from the game thread).
    static std::optional<StemMix> Kept(const std::filesystem::path& folder);
    static void Keep(const std::filesystem::path& folder, StemMix loaded);
    // What the chart player takes: both chart files, the audio, the stage markers, the scores.
    static std::optional<OwnSong> MakeOwnSong(const PlayableSong& song, std::string& error);
    // Makes `song` the one the chart player plays from now on; false and the reason when its
    // audio cannot be decoded.
    static bool Play(const PlayableSong& song, std::string& error);
    // The song of the songs folder known as `name` (folder name or title), both charts read;
    // nothing and the reason when there is none or it cannot be read.
    static std::optional<PlayableSong> LoadByName(const std::string& name, std::string& error);
    // Finds `name` in the songs folder and plays it (the command line's --song).
    static bool PlayByName(const std::string& name, std::string& error);
    static void Forget();

private:
    static inline std::filesystem::path songsFolder;
    static inline bool songsFolderNamed = false;
    static inline std::filesystem::path dataFolder;
    static inline std::filesystem::path clipFolder;
    static inline StemMix clip;
};
