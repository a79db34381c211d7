// LibraryScan: the one scan of the player's library for the whole run, shared by the library
// screen and the levels' free-play chooser, so that neither reads song folders on the game thread.
// It starts when first asked for and keeps what it found across scene changes. Asked again for
// other folders (one added or removed), it starts afresh; asked again for the same ones (the
// library screen opening, to find songs copied in meanwhile), it looks again while what is listed
// stays listed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/songs/library_folders.h"
#include "src/songs/song_library.h"

class SongScanner;

class LibraryScan {
public:
    // While the worker hands over songs, the list changes at most this often: every screen that
    // shows it then rebuilds its rows in the same frame, and never with stale rows.
    static constexpr double MERGE_SECONDS = 0.25;

    // Starts a scan of `roots` unless one of the same roots has started already; `again`: even then.
    static void Start(std::vector<LibraryRoot> roots, bool again = false);
    // Game thread, every frame (a second call in a frame does nothing more): takes in what the
    // worker found. Returns how many times the library has changed so far, so a caller that kept
    // the last number knows when to redraw.
    static std::uint64_t Poll();
    static const SongLibrary& Library();
    static const std::vector<LibraryRoot>& Roots();
    static bool Started();
    static bool Scanning();
    // Song folders looked at by the running scan (the progress line).
    static size_t Visited();
    // Stops the worker and forgets the library.
    static void Stop();

private:
    struct State {
        SongLibrary library;
        std::vector<LibraryRoot> roots;
        std::unique_ptr<SongScanner> scanner;
        std::uint64_t changes = 0;
        std::int64_t polledFrame = -1;
        double lastMerge = -1e9;
    };
    // In the engine context, so a renewed context stops the worker with everything else.
    static State& state();
};
