// Opening the player's own songs: scanning a songs folder of twenty songs as the free-play chooser
// does when the level opens (each song's chart read and thinned to check it), and making a chosen
// four-minute song ready to play (audio loaded the game's way, both chart files written) as PLAY
// and --song do. The song's audio is a 44.1 kHz stereo WAV, which is decoded and resampled whole;
// a song at 48 kHz would be streamed instead. One core.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/midi/midi_file.h"
#include "engine/midi/midi_file_writer.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/playable_song.h"
#include "src/songs/song_library.h"

namespace fs = std::filesystem;
using engine::midi::MidiEvent;

namespace {

constexpr int SONGS = 20;
constexpr int SECONDS = 240;

// Four minutes of drums at 120 bpm: kick and snare on the beats, eighth hi-hats, a crash a bar.
std::vector<std::uint8_t> DrumMidi() {
    engine::midi::MidiFile file;
    file.division = 480;
    engine::midi::MidiTrack track;
    auto hit = [&](std::uint64_t tick, std::uint8_t key, std::uint8_t velocity) {
        track.push_back(MidiEvent::NoteOn(tick, 9, key, velocity));
        track.push_back(MidiEvent::NoteOff(tick + 60, 9, key));
    };
    for (int beat = 0; beat < SECONDS * 2; ++beat) {
        const auto tick = static_cast<std::uint64_t>(beat) * 480;
        hit(tick, beat % 2 ? 38 : 36, 100);
        hit(tick, 42, 80);
        hit(tick + 240, 42, 60);
        if (beat % 4 == 0) hit(tick, 49, 110);
    }
    file.tracks.push_back(track);
    return engine::midi::MidiFileWriter::Write(file);
}

void WriteWav(const fs::path& file, int seconds, int rate) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    std::vector<float> block(static_cast<size_t>(rate) * 2);
    for (int s = 0; s < seconds; ++s) {
        for (size_t k = 0; k < block.size(); ++k)
            block[k] = 0.2f * static_cast<float>(std::sin((s * rate + k / 2) * 0.05));
        sf_writef_float(out, block.data(), rate);
    }
    sf_close(out);
}

// A songs folder of SONGS songs sharing one MIDI chart; the first has four minutes of audio. It is
// removed when the program ends.
struct SongsFolder {
    fs::path root = fs::temp_directory_path() / ("drumfall-bench-songs-" + std::to_string(::getpid()));
    SongsFolder() {
        fs::remove_all(root);
        const std::vector<std::uint8_t> midi = DrumMidi();
        for (int k = 0; k < SONGS; ++k) {
            const fs::path song = root / ("Song_" + std::to_string(k));
            fs::create_directories(song);
            std::ofstream(song / "drums.mid", std::ios::binary)
                .write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
            WriteWav(song / "audio.wav", k == 0 ? SECONDS : 1, 44100);
        }
    }
    ~SongsFolder() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const fs::path& Folder() {
    static const SongsFolder folder;
    return folder.root;
}

void BM_ScanTwentySongs(benchmark::State& state) {
    size_t listed = 0;
    for (auto _ : state) {
        SongLibrary library = SongLibrary::Scan(Folder());
        listed = library.songs.size();
        benchmark::DoNotOptimize(library);
    }
    state.counters["songs"] = static_cast<double>(listed);
}

// The first song of the prepared folder, loaded as the chooser loads one.
std::optional<PlayableSong> FirstSong(std::string& error) {
    const SongLibrary library = SongLibrary::Scan(Folder());
    const CustomSong* found = PlayableSong::Find(library, "Song_0");
    return found ? PlayableSong::Load(*found, error) : std::nullopt;
}

void BM_ReadyAFourMinuteSong(benchmark::State& state) {
    std::string error;
    std::optional<PlayableSong> song = FirstSong(error);
    if (!song) {
        state.SkipWithError("the song could not be made");
        return;
    }
    for (auto _ : state) {
        CustomSongPlayer::Forget();  // the audio is loaded afresh each time
        std::optional<OwnSong> own = CustomSongPlayer::MakeOwnSong(*song, error);
        benchmark::DoNotOptimize(own);
    }
    state.counters["hard_notes"] = static_cast<double>(song->hard.hits.size());
}

void BM_WriteBothChartFiles(benchmark::State& state) {
    std::string error;
    std::optional<PlayableSong> song = FirstSong(error);
    if (!song) {
        state.SkipWithError("the song could not be made");
        return;
    }
    for (auto _ : state) {
        auto normal = song->normal.ToGameChart();
        auto hard = song->hard.ToGameChart();
        benchmark::DoNotOptimize(normal);
        benchmark::DoNotOptimize(hard);
    }
}

}  // namespace

BENCHMARK(BM_ScanTwentySongs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadyAFourMinuteSong)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBothChartFiles)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
