// Every device plays a pad the way a touch does: a drum kit's note, a gamepad button and a rebound
// key each tap their pad; a kit's hit is judged at the song position heard at its own moment; the
// learn page hears raw hits and nothing plays meanwhile.
#include <gtest/gtest.h>

#include "engine/audio/audio_settings.h"
#include "src/core/events_log.h"
#include "src/devices/device_input.h"
#include "tests/src/input/pad_fixture.h"

namespace {

constexpr int SNARE = 1;
constexpr int TOM = 3;
constexpr int SNARE_KEY = 37;  // the chart's snare key
constexpr double DUE = 10.0;  // the snare note's chart time, at which its drum is heard

class DeviceInputTest : public PadTest {
protected:
    // Level 1 with a note on every lane, in free play: each tap only sounds and is counted.
    DeviceInput* OpenFreePlay() {
        OpenWithNotes({36, 37, 38, 44, 48, 47});
        StartStage(5, GameModes::Career);
        controller()->SetGameMode(GameModes::FreePlay);
        driver.Step();
        return DeviceInput::Create(false);
    }
    int Taps() const { return EventsLog::counts().taps; }
};

TEST_F(DeviceInputTest, AGamepadButtonAKitNoteAndAReboundKeyEachTapTheirPad) {
    DeviceInput* input = OpenFreePlay();
    const int before = Taps();

    input->GamepadButton(DeviceSettings::DEFAULT_BUTTONS[SNARE]);
    EXPECT_EQ(Taps(), before + 1);
    driver.Step();
    input->GamepadButton(15);  // a button bound to nothing
    EXPECT_EQ(Taps(), before + 1);

    const std::uint8_t tom[] = {0x99, 45, 90};
    input->MidiMessage(tom, engine::AudioSettings::dspTime(), TapSource::Kit);
    EXPECT_EQ(Taps(), before + 2);

    // S plays the snare drum from now on; its old key F plays nothing.
    input->settings.BindKey(SNARE, engine::Key::S);
    input->SaveSettings();
    driver.KeyDown(engine::Key::S);
    driver.Step();
    driver.KeyUp(engine::Key::S);
    driver.Step();
    EXPECT_EQ(Taps(), before + 3);
    driver.KeyDown(engine::Key::F);
    driver.Step();
    driver.KeyUp(engine::Key::F);
    driver.Step();
    EXPECT_EQ(Taps(), before + 3);
    EXPECT_EQ(NativeVoices(), 3);
}

TEST_F(DeviceInputTest, AKitHitIsJudgedAtTheSongPositionHeardAtItsOwnMoment) {
    struct Case {
        double hitFromDue;  // when the strike happened, from the moment the note's drum sounds
        double offsetMs;    // the calibration on top of the output's latency
        HitKind kind;
    };
    const Case cases[] = {
        {0.0, 0.0, HitKind::Perfect},
        {-0.35, 0.0, HitKind::Good},
        {-0.35, -300.0, HitKind::Perfect},  // a player who strikes early
        {0.0, 250.0, HitKind::Brilliant},   // a player whose strikes arrive late
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitFromDue << " s, offset " << c.offsetMs << " ms");
        OpenWithNotes({SNARE_KEY});
        StartStage(5);
        DeviceInput* input = DeviceInput::Create(false);
        input->settings.SetOffsetMs(DeviceInput::AudioOutputName(), c.offsetMs);
        input->Apply();
        // The drum of song position DUE reaches the ear the output's latency after it is rendered.
        const double sounds = DUE + StageTiming::ForOutput().lead;
        // The message is handled a little after the strike: the judging uses the strike's moment.
        ASSERT_TRUE(RunUntilClock(sounds + c.hitFromDue + 0.05));
        const std::uint8_t snare[] = {0x99, 38, 100};
        input->MidiMessage(snare, player()->clock.DspTimeAt(sounds + c.hitFromDue), TapSource::Kit);
        EXPECT_EQ(Pad(SNARE)->hitController->hitKind, c.kind);
        engine::Destroy(input->gameObject());
        driver.Step();
    }
}

TEST_F(DeviceInputTest, WhileLearningRawHitsAreReportedAndPlayNothing) {
    DeviceInput* input = OpenFreePlay();
    std::vector<std::pair<DeviceInput::Source, int>> heard;
    auto listening = DeviceInput::OnRawHit.Subscribe(
        [&](DeviceInput::Source source, int code, double) { heard.emplace_back(source, code); });
    input->learning = true;
    const int before = Taps();
    const std::uint8_t note[] = {0x99, 60, 100};
    input->MidiMessage(note, engine::AudioSettings::dspTime(), TapSource::Kit);
    input->GamepadButton(4);
    driver.KeyDown(engine::Key::Q);
    driver.Step();
    EXPECT_EQ(Taps(), before);
    const std::vector<std::pair<DeviceInput::Source, int>> expected = {
        {DeviceInput::Source::Midi, 60},
        {DeviceInput::Source::Gamepad, 4},
        {DeviceInput::Source::Key, static_cast<int>(engine::Key::Q)}};
    EXPECT_EQ(heard, expected);
}

// How hard a strike was sets how loud its sample is: a ghost note is quiet, a full strike whole.
TEST_F(DeviceInputTest, AStrikesVelocitySetsItsSamplesLevel) {
    DeviceInput* input = OpenFreePlay();
    struct Case {
        int velocity;
        float level;  // of the sample's full level
    };
    for (const Case c : {Case{127, 1.0f}, Case{64, 0.254f}, Case{20, 0.0248f}}) {
        SCOPED_TRACE(c.velocity);
        driver.Step(20);  // the last case's sample has ended
        audio->ClearCapture();
        const std::uint8_t snare[] = {0x99, 38, static_cast<std::uint8_t>(c.velocity)};
        const int64_t madeAt = engine::Input::ClockFrame();
        input->MidiMessage(snare, engine::FramesToSeconds(madeAt), TapSource::File);
        driver.Step(3);
        const int64_t onset = madeAt + audio->blockFrames();
        EXPECT_NEAR(audio->CapturedSample(onset, 0), NATIVE_LEVEL * c.level, 0.002f);
    }
}

}  // namespace
