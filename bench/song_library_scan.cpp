// The player's library at size: SONGS community song folders (half notes.mid with PART DRUMS,
// half notes.chart, each with song.ini and a short OGG), kept in pack folders as players keep
// them. Measured: the first scan (every folder read and both charts built), a start with the
// cache in the data folder (the time until every song is listed), the bytes a listed song takes,
// and, while a first scan or a cached start runs on the worker, the longest frame of the library
// screen's own work on the game thread (taking the worker's songs and rebuilding the sorted list,
// as SongsPage does). Run it pinned to one core (taskset -c N) for the one-core figures. The folder is made
// once and removed when the program ends.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <thread>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "engine/core/time.h"
#include "src/songs/library_scan.h"
#include "src/songs/song_cache.h"
#include "src/songs/song_library.h"
#include "src/songs/song_list.h"
#include "src/songs/song_scanner.h"

namespace fs = std::filesystem;
using engine::midi::MidiEvent;

// Bytes handed out by operator new, so the list's own weight can be read.
static std::atomic<long long> allocated{0};
void* operator new(std::size_t size) {
    allocated.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (void* p = std::malloc(size + 16)) {
        *static_cast<std::size_t*>(p) = size;
        return static_cast<char*>(p) + 16;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    allocated.fetch_sub(static_cast<long long>(*reinterpret_cast<std::size_t*>(base)), std::memory_order_relaxed);
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int SONGS = 10000;
constexpr int BEATS = 400;  // three minutes and a bit at 120 bpm

std::vector<std::uint8_t> PartDrums() {
    engine::midi::MidiFile file;
    file.division = 480;
    engine::midi::MidiTrack tempo;
    tempo.push_back(MidiEvent::Tempo(0, 500000));
    file.tracks.push_back(tempo);
    engine::midi::MidiTrack drums;
    drums.push_back(MidiEvent::TextMeta(0, engine::midi::META_TRACK_NAME, "PART DRUMS"));
    for (std::uint64_t beat = 0; beat < BEATS; ++beat) {
        for (std::uint8_t key : {std::uint8_t(beat % 2 ? 97 : 96), std::uint8_t(98), std::uint8_t(beat % 2 ? 85 : 84)}) {
            drums.push_back(MidiEvent::NoteOn(beat * 480, 9, key, 100));
            drums.push_back(MidiEvent::NoteOff(beat * 480 + 60, 9, key));
        }
    }
    file.tracks.push_back(drums);
    return engine::midi::MidiFileWriter::Write(file);
}

std::string ChartText() {
    std::string text = "[Song]\n{\n  Resolution = 192\n}\n[SyncTrack]\n{\n  0 = TS 4\n  0 = B 120000\n}\n[ExpertDrums]\n{\n";
    for (int beat = 0; beat < BEATS; ++beat) {
        text += std::to_string(beat * 192) + " = N " + (beat % 2 ? "1" : "0") + " 0\n";
        text += std::to_string(beat * 192) + " = N 2 0\n" + std::to_string(beat * 192) + " = N 66 0\n";
    }
    return text + "}\n";
}

void WriteOgg(const fs::path& file) {
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    std::vector<float> block(4410 * 2);
    for (size_t k = 0; k < block.size(); ++k) block[k] = 0.1f * static_cast<float>(std::sin(k * 0.03));
    for (int k = 0; k < 5; ++k) sf_writef_float(out, block.data(), 4410);
    sf_close(out);
}

struct Library {
    fs::path root = fs::temp_directory_path() / ("drumfall-bench-library-" + std::to_string(::getpid()));
    fs::path songs = root / "songs";
    fs::path data = root / "data";
    Library() {
        fs::remove_all(root);
        fs::create_directories(data);
        const fs::path ogg = root / "tone.ogg";
        WriteOgg(ogg);
        const std::vector<std::uint8_t> mid = PartDrums();
        const std::string chart = ChartText();
        for (int k = 0; k < SONGS; ++k) {
            const fs::path folder = songs / ("pack" + std::to_string(k / 500)) / ("Artist " + std::to_string(k) + " - Song");
            fs::create_directories(folder);
            fs::copy_file(ogg, folder / "song.ogg");
            std::ofstream(folder / "song.ini") << "[song]\nname = Song number " << k << "\nartist = Artist " << k
                                               << "\nalbum = Album " << k % 37 << "\ncharter = Someone\n"
                                               << "song_length = 200000\ndiff_drums = 3\n";
            if (k % 2) {
                std::ofstream(folder / "notes.mid", std::ios::binary)
                    .write(reinterpret_cast<const char*>(mid.data()), static_cast<std::streamsize>(mid.size()));
            } else {
                std::ofstream(folder / "notes.chart", std::ios::binary) << chart;
            }
        }
    }
    ~Library() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path Cache() const { return SongCache::FileFor(data, songs); }
};

const Library& TheLibrary() {
    static const Library library;
    return library;
}

void BM_FirstScanTenThousandSongs(benchmark::State& state) {
    const Library& lib = TheLibrary();
    size_t listed = 0;
    double seconds = 0;
    for (auto _ : state) {
        fs::remove(lib.Cache());
        const auto start = std::chrono::steady_clock::now();
        SongLibrary library = SongLibrary::Scan(lib.songs, lib.Cache());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        listed = library.songs.size();
    }
    state.counters["songs"] = static_cast<double>(listed);
    state.counters["ms_a_song"] = seconds * 1e3 / (static_cast<double>(SONGS) * static_cast<double>(state.iterations()));
}

// A start with the cache: the time until the worker has handed every song to the game thread.
void BM_CachedStartListsEverySong(benchmark::State& state) {
    const Library& lib = TheLibrary();
    if (!fs::exists(lib.Cache())) SongLibrary::Scan(lib.songs, lib.Cache());
    size_t listed = 0;
    for (auto _ : state) {
        SongLibrary library;
        SongScanner scanner(lib.songs, lib.Cache());
        scanner.Start();
        while (library.songs.size() < SONGS) {
            scanner.Poll(library);
            std::this_thread::yield();
        }
        listed = library.songs.size();
        state.PauseTiming();
        while (!scanner.Done()) scanner.Poll(library);  // the check of every folder goes on behind
        state.ResumeTiming();
    }
    state.counters["songs"] = static_cast<double>(listed);
}

void BM_BytesOfAListedSong(benchmark::State& state) {
    const Library& lib = TheLibrary();
    if (!fs::exists(lib.Cache())) SongLibrary::Scan(lib.songs, lib.Cache());
    double bytes = 0;
    for (auto _ : state) {
        const long long before = allocated.load();
        auto* library = new SongLibrary(SongLibrary::Scan(lib.songs, lib.Cache()));
        library->songs.shrink_to_fit();
        const long long after = allocated.load();
        bytes = static_cast<double>(after - before) / static_cast<double>(library->songs.size());
        delete library;
    }
    state.counters["bytes_a_song"] = bytes;
}

// The library screen's game-thread work while the shared worker scan runs, as SongsPage does it:
// each 16 ms frame polls the scan (which takes in what the worker found a few times a second)
// and, in a frame where the list changed, rebuilds the sorted list. `cached`: a start with the
// cache, whose first frame takes in every song at once; else a first scan.
void LibraryScreenFrames(benchmark::State& state, bool cached) {
    const Library& lib = TheLibrary();
    if (cached && !fs::exists(lib.Cache())) SongLibrary::Scan(lib.songs, lib.Cache());
    double longest = 0;
    long frames = 0;
    for (auto _ : state) {
        if (!cached) fs::remove(lib.Cache());
        LibraryScan::Stop();
        const auto begin = std::chrono::steady_clock::now();
        LibraryScan::Start({{lib.songs, lib.Cache(), false, false}});
        std::uint64_t seen = 0;
        do {
            const auto start = std::chrono::steady_clock::now();
            ++engine::Time::frameCount;
            engine::Time::realtimeSinceStartup = std::chrono::duration<double>(start - begin).count();
            if (const std::uint64_t changes = LibraryScan::Poll(); changes != seen) {
                seen = changes;
                benchmark::DoNotOptimize(SongList::Matching(LibraryScan::Library(), "", SongOrder::Title, {}));
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            longest = std::max(longest, ms);
            ++frames;
            std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
        } while (LibraryScan::Scanning());
        if (LibraryScan::Library().songs.size() != SONGS) state.SkipWithError("not every song was listed");
    }
    LibraryScan::Stop();
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_LibraryScreenFrameWhileScanning(benchmark::State& state) { LibraryScreenFrames(state, false); }
void BM_LibraryScreenFrameOfACachedStart(benchmark::State& state) { LibraryScreenFrames(state, true); }

}  // namespace

BENCHMARK(BM_FirstScanTenThousandSongs)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CachedStartListsEverySong)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BytesOfAListedSong)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LibraryScreenFrameWhileScanning)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_LibraryScreenFrameOfACachedStart)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_MAIN();
