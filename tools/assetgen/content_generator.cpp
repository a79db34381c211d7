#include "tools/assetgen/content_generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/midi/midi_file_writer.h"
#include "engine/midi/midi_sequence.h"
#include "tools/assetgen/audio_file.h"
#include "tools/assetgen/chart_composer.h"
#include "tools/assetgen/chart_writer.h"
#include "tools/assetgen/drum_sampler.h"
#include "tools/assetgen/effect_synth.h"
#include "tools/assetgen/fingerprint.h"
#include "tools/assetgen/fluid_renderer.h"
#include "tools/assetgen/jingle_composer.h"
#include "tools/assetgen/mastering.h"
#include "tools/assetgen/resource_names.h"
#include "tools/assetgen/song_composer.h"
#include "tools/assetgen/song_style.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

constexpr int RATE = 48000;
constexpr const char* GM_FONT = "FluidR3_GM.sf2";

// Each OGG file gets its own fixed stream serial, derived from its name.
std::uint32_t SerialOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

std::string WriteAudio(const std::string& outDir, const std::string& relative, const AudioBuffer& buffer,
                       AudioFormat format) {
    return AudioFile::Write(outDir + "/" + relative, buffer, format, SerialOf(relative));
}

// Sample times straight from the ticks at the file's single tempo, without the per-delta truncation
// the game applies to charts: the music sits exactly on its beats.
std::vector<engine::midi::SequencedEvent> ExactTimes(const engine::midi::MidiFile& file,
                                                     std::uint32_t microsPerQuarter) {
    engine::midi::MidiSequence sequence = engine::midi::MidiSequence::Build(file, RATE);
    std::vector<engine::midi::SequencedEvent> events = sequence.Events();
    for (auto& item : events) {
        item.sampleTime =
            std::llround(static_cast<double>(item.tick) * microsPerQuarter * (RATE / 1e6) / file.division);
    }
    return events;
}

// An effect starts on its first sounding frame, so it is heard the moment it is played, and
// ends when its tail has died away.
void TrimEffect(AudioBuffer& buffer) {
    const float peak = buffer.Peak();
    buffer.Trim(peak * 0.001f, peak * 0.001f, 0.05);
    Mastering::NormalizePeak(buffer, -3.0);
}

}  // namespace

// --- songs ------------------------------------------------------------------------------------

AudioBuffer ContentGenerator::RenderSong(const LevelDesign& design, const std::string& soundfontDir,
                                         std::string& error) {
    const SongStyle style = SongStyle::Of(design.style);
    const ComposedSong song = SongComposer(design, style).Compose();
    // Through the file format and back, so the song plays exactly what its MIDI file says.
    const std::vector<std::uint8_t> bytes = engine::midi::MidiFileWriter::Write(song.midi);
    engine::midi::MidiError midiError;
    const std::optional<engine::midi::MidiFile> file = engine::midi::MidiFile::Parse(bytes, midiError);
    if (!file) {
        error = "song " + design.song + " does not read back: " + midiError.ToString();
        return {};
    }
    FluidRenderer renderer;
    if (renderer.LoadSoundfont(soundfontDir + "/" + GM_FONT, error) < 0) return {};
    AudioBuffer audio = renderer.Render(ExactTimes(*file, design.MicrosPerQuarter()), 0.0);
    const auto frames =
        static_cast<std::size_t>((design.BeatSeconds(design.EndBeat()) + LevelDesign::TAIL_SECONDS) * RATE);
    audio.Resize(frames);
    audio.FadeOut(1.5);
    Mastering::Master(audio, SONG_RMS_DB, SONG_CEILING_DB);
    return audio;
}

AudioBuffer ContentGenerator::RenderMidi(const MidiSketch& sketch, double tailSeconds, const std::string& soundfontDir,
                                         std::string& error) {
    FluidRenderer renderer;
    if (renderer.LoadSoundfont(soundfontDir + "/" + GM_FONT, error) < 0) return {};
    const engine::midi::MidiFile& file = sketch.File();
    return renderer.Render(ExactTimes(file, static_cast<std::uint32_t>(std::lround(sketch.SecondsPerBeat() * 1e6))),
                           tailSeconds);
}

// --- jobs -------------------------------------------------------------------------------------

std::vector<std::string> ContentGenerator::RunJobs(std::vector<Job> jobs, int threads) {
    std::vector<std::string> errors;
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const std::string error = jobs[i]();
            if (!error.empty()) {
                std::lock_guard<std::mutex> guard(lock);
                errors.push_back(error);
            }
        }
    };
    const int count = std::max(1, std::min<int>(threads, static_cast<int>(jobs.size())));
    std::vector<std::thread> pool;
    for (int i = 0; i < count; ++i) pool.emplace_back(worker);
    for (std::thread& thread : pool) thread.join();
    std::sort(errors.begin(), errors.end());
    return errors;
}

std::string ContentGenerator::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? "" : "cannot write " + path;
}

std::vector<std::string> ContentGenerator::Generate(const GenerateOptions& options) {
    const std::string& out = options.outDir;
    const std::string& fonts = options.soundfontDir;
    std::error_code fsError;
    fs::create_directories(out + "/Audio/Music", fsError);
    fs::create_directories(out + "/Resources/Sounds", fsError);
    if (fsError) return {"cannot create " + out + ": " + fsError.message()};

    std::vector<Job> jobs;
    // The longest songs first, so the threads finish together.
    std::vector<const LevelDesign*> songs;
    for (const LevelDesign& design : LevelDesigns()) {
        if (options.songLevels.count(design.level) != 0) songs.push_back(&design);
    }
    std::sort(songs.begin(), songs.end(), [](const LevelDesign* a, const LevelDesign* b) {
        return a->BeatSeconds(a->EndBeat()) > b->BeatSeconds(b->EndBeat());
    });
    for (const LevelDesign* design : songs) {
        jobs.push_back([design, out, fonts] {
            std::string error;
            const AudioBuffer audio = RenderSong(*design, fonts, error);
            if (!error.empty()) return error;
            return WriteAudio(out, ResourceNames::Song(*design), audio, AudioFormat::OggVorbis);
        });
    }
    jobs.push_back([out] {
        for (const LevelDesign& design : LevelDesigns()) {
            const ComposedSong song = SongComposer(design, SongStyle::Of(design.style)).Compose();
            for (LevelsDifficulty difficulty : {LevelsDifficulty::NORMAL, LevelsDifficulty::HARD}) {
                const ChartPlan plan = ChartComposer(design, song, difficulty).Compose();
                const std::string error =
                    WriteBytes(out + "/" + ResourceNames::Chart(design, difficulty), ChartWriter::Write(plan, design));
                if (!error.empty()) return error;
            }
        }
        return std::string();
    });
    jobs.push_back([out, fonts] {
        for (int pad = 0; pad < PAD_COUNT; ++pad) {
            std::string error;
            const AudioBuffer sample = DrumSampler::Render(pad, fonts, error);
            if (!error.empty()) return error;
            error = WriteAudio(out,
                               ResourceNames::Sound(ResourceNames::PadSamples()[static_cast<std::size_t>(pad)], ".mp3"),
                               sample, AudioFormat::Mp3);
            if (!error.empty()) return error;
        }
        return std::string();
    });
    jobs.push_back([out] {
        std::vector<std::pair<std::string, AudioBuffer>> effects;
        effects.emplace_back("CatSound", EffectSynth::Cat());
        effects.emplace_back("LightSwitchSound", EffectSynth::LightSwitch());
        for (int i = 1; i <= 3; ++i) effects.emplace_back("EvilLaugh" + std::to_string(i), EffectSynth::EvilLaugh(i));
        for (auto& [name, buffer] : effects) {
            TrimEffect(buffer);
            const std::string error = WriteAudio(out, ResourceNames::Sound(name, ".mp3"), buffer, AudioFormat::Mp3);
            if (!error.empty()) return error;
        }
        for (int i = 1; i <= 3; ++i) {
            AudioBuffer boo = EffectSynth::Boo(i);
            TrimEffect(boo);
            const std::string error =
                WriteAudio(out, ResourceNames::Sound("Boo" + std::to_string(i), ".ogg"), boo, AudioFormat::OggVorbis);
            if (!error.empty()) return error;
        }
        AudioBuffer click = EffectSynth::Click();
        TrimEffect(click);
        return WriteAudio(out, ResourceNames::Sound("ButtonClick", ".ogg"), click, AudioFormat::OggVorbis);
    });
    jobs.push_back([out, fonts] {
        const std::pair<const char*, MidiSketch> stings[] = {{"WinSound", JingleComposer::Win()},
                                                             {"LoseSound", JingleComposer::Lose()},
                                                             {"SplashJingle", JingleComposer::Splash()}};
        for (const auto& [name, sketch] : stings) {
            std::string error;
            AudioBuffer audio = RenderMidi(sketch, 2.0, fonts, error);
            if (!error.empty()) return error;
            audio.Trim(1e-4f, 1e-4f, 0.3);
            Mastering::NormalizePeak(audio, -3.0);
            error = WriteAudio(out, ResourceNames::Sound(name, ".ogg"), audio, AudioFormat::OggVorbis);
            if (!error.empty()) return error;
        }
        // Three passes of the loop; the middle one already carries the tails of the one before it and
        // hands its own tails to the one after, so it repeats without a seam.
        std::string error;
        const AudioBuffer passes = RenderMidi(JingleComposer::MenuLoop(3), 0.0, fonts, error);
        if (!error.empty()) return error;
        const auto loop =
            static_cast<std::size_t>(JingleComposer::MENU_LOOP_BEATS * 60.0 / JingleComposer::MENU_BPM * RATE);
        AudioBuffer menu(RATE, 2, loop);
        for (std::size_t i = 0; i < loop * 2 && loop * 2 + i < passes.samples.size(); ++i) {
            menu.samples[i] = passes.samples[loop * 2 + i];
        }
        Mastering::Master(menu, -18.0, -3.0);
        return WriteAudio(out, ResourceNames::Sound(ResourceNames::MENU_MUSIC, ".ogg"), menu, AudioFormat::OggVorbis);
    });

    const int threads = options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
    return RunJobs(std::move(jobs), threads);
}

// --- cache ------------------------------------------------------------------------------------

bool ContentGenerator::UpToDate(const std::string& outDir, const std::string& fingerprint) {
    std::ifstream in(outDir + "/" + FINGERPRINT_FILE);
    std::string stored;
    if (!(in >> stored) || stored != fingerprint) return false;
    for (const std::string& path : ResourceNames::All()) {
        if (!fs::exists(outDir + "/" + path)) return false;
    }
    return true;
}

int ContentGenerator::Run(const GenerateOptions& options) {
    const std::string fingerprint = Fingerprint::OfGenerator(options.soundfontDir);
    if (UpToDate(options.outDir, fingerprint)) {
        std::printf("assetgen: %s is up to date\n", options.outDir.c_str());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    std::error_code ignored;
    fs::remove(options.outDir + "/" + FINGERPRINT_FILE, ignored);
    const std::vector<std::string> errors = Generate(options);
    for (const std::string& error : errors) std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    if (!errors.empty()) return 1;
    std::ofstream(options.outDir + "/" + FINGERPRINT_FILE) << fingerprint << "\n";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: generated %zu resources into %s in %.1f s\n", ResourceNames::All().size(),
                options.outDir.c_str(), seconds);
    return 0;
}

}  // namespace assetgen
