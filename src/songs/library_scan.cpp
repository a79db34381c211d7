/*
 * Runs one library scan at a time, in a state shared through the engine's context. Start sets up a
 * scanner for the given roots, Poll moves its results into the shared library, and Stop drops
 * both. The change count goes up whenever the library is altered or cleared, so callers can
 * compare it with the last value they saw.
 */
#include "src/songs/library_scan.h"

#include "engine/core/engine_context.h"
#include "engine/core/time.h"
#include "src/songs/song_scanner.h"

namespace {

// Order counts, but `remembered` is not compared.
bool SameRoots(const std::vector<LibraryRoot>& a, const std::vector<LibraryRoot>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].path != b[k].path || a[k].cacheFile != b[k].cacheFile || a[k].mustExist != b[k].mustExist) return false;
    }
    return true;
}

}  // namespace

LibraryScan::State& LibraryScan::state() { return engine::Context<State>(); }
const SongLibrary& LibraryScan::Library() { return state().library; }
const std::vector<LibraryRoot>& LibraryScan::Roots() { return state().roots; }
bool LibraryScan::Started() { return state().scanner != nullptr; }

void LibraryScan::Start(std::vector<LibraryRoot> roots, bool again) {
    State& s = state();
    // Worked out before the scanner is reset and the roots are replaced, as it reads both.
    const bool same = s.scanner && SameRoots(s.roots, roots);
    // A repeat for the same roots is ignored while their scan still runs.
    if (same && (!again || !s.scanner->Done())) return;
    s.scanner.reset();  // joins the worker of the scan before
    if (!same) {
        s.library = {};
        ++s.changes;
    }
    s.roots = std::move(roots);
    s.scanner = std::make_unique<SongScanner>(s.roots);
    s.scanner->Adopt(s.library);
    s.scanner->Start();
    s.lastMerge = -1e9;  // the cache's songs are shown as soon as they are in
}

std::uint64_t LibraryScan::Poll() {
    State& s = state();
    const std::int64_t frame = engine::Time::frameCount;
    // Only the first call in a frame does any work.
    if (!s.scanner || frame == s.polledFrame) return s.changes;
    s.polledFrame = frame;
    const double now = engine::Time::realtimeSinceStartup;
    // A finished scan skips the wait, so its last songs are not held back.
    if (!s.scanner->Finished() && now - s.lastMerge < MERGE_SECONDS) return s.changes;
    if (s.scanner->Poll(s.library)) {
        ++s.changes;
        s.lastMerge = now;
    }
    return s.changes;
}

bool LibraryScan::Scanning() { return state().scanner && !state().scanner->Done(); }

size_t LibraryScan::Visited() { return state().scanner ? state().scanner->Visited() : 0; }

void LibraryScan::Stop() {
    State& s = state();
    s.scanner.reset();
    s.library = {};
    s.roots.clear();
    // Counted up, not reset, so callers notice the emptied library.
    ++s.changes;
}
