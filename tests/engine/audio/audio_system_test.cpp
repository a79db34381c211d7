// The audio system as a whole: the DSP clock of the headless device, the real-time fallback on a
// machine without sound, the recorder, when clip memory is freed, and the measurement hooks that
// stamp input events and voice starts with DSP frames.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/core/options.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/sound_pool.h"
#include "tests/engine/audio/audio_test_support.h"

using engine::AudioSource;
using engine::AudioSystem;
using engine::Log;
using engine::LogLevel;
using engine::SAMPLE_RATE;

namespace {

class AudioSystemTest : public AudioTest {
protected:
    AudioSource* PlayOn(std::shared_ptr<engine::AudioClip> clip) {
        auto* source = engine::GameObject::Create("Source")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        source->Play();
        return source;
    }
    // Polls until the condition holds or the device's clock has passed `deadline` (the condition
    // is asked once more then): a stalled test thread only makes the wait longer, never shorter.
    bool WaitForDevice(int64_t deadline, const std::function<bool()>& condition) const {
        while (!condition()) {
            if (Now() > deadline) return condition();
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(AudioSystemTest, TheHeadlessClockAdvancesInWholeBlocksWithSimulatedTime) {
    struct Case {
        std::vector<std::string> args;
        int block;
        int warnings;
    };
    const Case cases[] = {
        {{}, 256, 0},
        {{"--audio-buffer", "128"}, 128, 0},
        {{"--audio-buffer", "3"}, 256, 1},
        {{"--audio-buffer", "lots"}, 256, 0},  // not a number: the default, as for any option
    };
    // The command line refuses such values before anything starts; the audio system still guards
    // against them when handed options some other way.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        AudioSystem::StopHeadless();
        Log::Clear();
        engine::Options options;
        options.DefineEngineOptions();
        if (!c.args.empty()) options.Set("audio-buffer", c.args[1]);
        AudioSystem system;
        ASSERT_TRUE(system.Init(options, true));
        EXPECT_EQ(system.blockFrames(), c.block);
        EXPECT_EQ(Log::Count(LogLevel::Warning, "audio-buffer"), c.warnings);
        double simulated = 0.0;
        for (int frame = 0; frame < 30; ++frame) {
            const int64_t before = engine::AudioSettings::dspFrames();
            const int64_t clockBefore = system.ClockFrame();
            system.AdvanceTime(1.0 / 60.0);
            simulated += 1.0 / 60.0;
            // Until the frame's Draw step, its input and updates read the audio of the frames before.
            EXPECT_EQ(engine::AudioSettings::dspFrames(), before);
            EXPECT_EQ(system.ClockFrame(), clockBefore);
            system.Draw();
            const int64_t rendered = engine::AudioSettings::dspFrames();
            EXPECT_EQ(rendered % c.block, 0);
            EXPECT_GE(rendered, std::llround(simulated * SAMPLE_RATE));
            EXPECT_LT(rendered, std::llround(simulated * SAMPLE_RATE) + c.block);
            EXPECT_DOUBLE_EQ(engine::AudioSettings::dspTime(), static_cast<double>(rendered) / SAMPLE_RATE);
        }
        system.Shutdown();
    }
}

TEST_F(AudioSystemTest, WithoutASoundDeviceTheClockRunsInRealTimeAfterOneWarning) {
    AudioSystem::StopHeadless();
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Log::Clear();
    AudioSystem system;
    AudioSystem::Config config;
    config.device = AudioSystem::DeviceKind::RealTime;
    config.capture = true;
    const bool started = system.Start(config);
    previous ? setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(started);
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    EXPECT_STREQ(system.deviceName(), "silent real-time device");

    // A sound scheduled on the real-time device starts on its exact frame as well. The device takes
    // commands at the start of a block, so a start is owed its exact frame only when it lies two
    // blocks past the device's clock as read after the request; a test thread stalled in between
    // voids the attempt and it is made again. Every wait is bounded by the device's own clock.
    audio = &system;
    const int64_t block = system.blockFrames();
    AudioSource* source = nullptr;
    int64_t frame = -1;
    for (int attempt = 0; attempt < 100 && frame < 0; ++attempt) {
        if (source) engine::World::DestroyImmediate(source->gameObject());
        source = engine::GameObject::Create("Source")->AddComponent<AudioSource>();
        source->clip = Constant(100, 1.0f);
        const int64_t wanted = Now() + 4 * block + 99;
        source->PlayScheduled(static_cast<double>(wanted) / SAMPLE_RATE);
        if (wanted >= Now() + 2 * block) frame = wanted;
    }
    ASSERT_GE(frame, 0) << "every attempt was stalled past its own frame";
    ASSERT_TRUE(WaitForDevice(frame + 2 * block, [&] { return source->startedFrame() >= 0; }));
    EXPECT_EQ(source->startedFrame(), frame);
    ASSERT_TRUE(WaitForDevice(frame + SAMPLE_RATE, [&] {
        system.AdvanceTime(0.0);  // drains the recorder tap into the capture
        return Now() > frame + 100 && FirstSounding(0) >= 0;
    }));
    EXPECT_EQ(FirstSounding(0), frame);
    engine::World::Reset();
    system.Shutdown();
}

TEST_F(AudioSystemTest, TheRecorderWritesExactlyWhatWasMixed) {
    AudioSystem::StopHeadless();
    const auto file = dataDir / "mix.wav";
    AudioSystem::Config config;
    config.record = file;
    config.capture = true;
    config.limiter = false;
    audio = &AudioSystem::StartHeadless(config);
    PlayOn(Ramp(SAMPLE_RATE / 2));
    driver.RunSeconds(0.5);
    PlayOn(Constant(SAMPLE_RATE / 4, -0.25f));
    driver.RunSeconds(0.5);
    const std::vector<float> mixed = audio->capture();
    AudioSystem::StopHeadless();

    SF_INFO info{};
    SNDFILE* in = sf_open(file.string().c_str(), SFM_READ, &info);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(info.samplerate, SAMPLE_RATE);
    EXPECT_EQ(info.channels, 2);
    std::vector<float> recorded(static_cast<size_t>(info.frames) * 2);
    sf_readf_float(in, recorded.data(), info.frames);
    sf_close(in);
    EXPECT_EQ(recorded, mixed);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

    // Float WAV readers want the format chunk's cbSize field and a fact chunk with the frame count;
    // without them some tools warn on every file.
    std::ifstream raw(file, std::ios::binary);
    unsigned char header[58] = {};
    raw.read(reinterpret_cast<char*>(header), sizeof header);
    auto u32 = [&](int at) {
        return header[at] | header[at + 1] << 8 | header[at + 2] << 16 | uint32_t(header[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 12, 4), "fmt ");
    EXPECT_EQ(u32(16), 18u) << "an 18-byte format chunk";
    EXPECT_EQ(header[20], 3) << "IEEE float";
    EXPECT_EQ(header[36] | header[37] << 8, 0) << "cbSize 0";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 38, 4), "fact");
    EXPECT_EQ(u32(46), static_cast<uint32_t>(info.frames));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header) + 50, 4), "data");
    EXPECT_EQ(u32(54), static_cast<uint32_t>(info.frames) * 8);
    EXPECT_EQ(u32(4), u32(54) + 50) << "the RIFF size covers every chunk";
}

TEST_F(AudioSystemTest, ClipMemoryIsFreedOnlyOnceNoVoiceCanReadIt) {
    std::weak_ptr<engine::AudioClip> oneShot;
    std::weak_ptr<engine::AudioClip> replaced;
    std::weak_ptr<engine::AudioClip> ofDestroyed;
    AudioSource* source = PlayOn(nullptr);
    AudioSource* doomed = nullptr;
    {
        auto shortClip = Constant(1000, 0.5f);
        oneShot = shortClip;
        source->PlayOneShot(shortClip);
        auto first = Constant(SAMPLE_RATE, 0.5f);
        replaced = first;
        source->clip = first;
        source->Play();
        auto other = Constant(SAMPLE_RATE, 0.5f);
        ofDestroyed = other;
        doomed = PlayOn(other);
    }
    source->clip = Constant(SAMPLE_RATE, 0.25f);
    source->Play();  // replaces the first clip before the audio thread has seen it
    EXPECT_FALSE(oneShot.expired());
    EXPECT_FALSE(replaced.expired());
    driver.Step();
    EXPECT_TRUE(oneShot.expired()) << "the one-shot ended within the frame";
    EXPECT_TRUE(replaced.expired());
    EXPECT_FALSE(ofDestroyed.expired());

    engine::Destroy(doomed->gameObject());
    driver.Step();  // destroyed at the end of the frame: the release goes out
    EXPECT_FALSE(ofDestroyed.expired()) << "the audio thread has not yet let go";
    driver.Step();
    EXPECT_TRUE(ofDestroyed.expired());
}

TEST_F(AudioSystemTest, InputEventsAndVoicesCarryTheirDspFrames) {
    std::filesystem::create_directories(dataDir / "Sounds");
    {
        SF_INFO info{};
        info.samplerate = SAMPLE_RATE;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* out = sf_open((dataDir / "Sounds" / "Tap.wav").string().c_str(), SFM_WRITE, &info);
        std::vector<float> samples(2000, 0.5f);
        sf_writef_float(out, samples.data(), 2000);
        sf_close(out);
    }
    engine::Resources::SetRoots({dataDir});
    engine::platform::SoundPool pool;
    const int id = pool.Load("Sounds/Tap");
    std::vector<std::pair<int64_t, engine::VoiceHandle>> taps;
    const size_t ours = engine::Input::keyObservers.size();
    engine::Input::keyObservers.push_back([&](const engine::InputEvent& e) {
        if (e.type == engine::InputEvent::Type::KeyDown) taps.emplace_back(e.arrivalFrame, pool.Play(id, 1.0f));
    });
    driver.RunSeconds(0.25);
    driver.KeyDown(engine::Key::Space);
    const int64_t arrival = std::llround(driver.framesRun() * driver.step() * SAMPLE_RATE);
    // The tap is dispatched in the next frame and sounds from the first block that frame renders.
    const int64_t nextBlock = Now();
    driver.Step(2);
    // Only this test's observer goes: the game's own stay installed for the tests that follow.
    engine::Input::keyObservers.erase(engine::Input::keyObservers.begin() + static_cast<std::ptrdiff_t>(ours));

    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].first, arrival);
    const int64_t started = audio->voices().StartedFrame(taps[0].second);
    EXPECT_EQ(started, nextBlock);
    EXPECT_EQ(FirstSounding(nextBlock - 2000), started);
    // From the stamp to the first sample: within one block, as on a sound card.
    EXPECT_GE(started - arrival, 0);
    EXPECT_LT(started - arrival, audio->blockFrames());
}

}  // namespace
