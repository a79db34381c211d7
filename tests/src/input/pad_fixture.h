// PadTest: a level scene of the plain level stub with native drum samples on disk, a chart of a
// few notes, and the helpers to tap a pad through its key or its touch area.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_settings.h"
#include "engine/input/gesture_system.h"
#include "engine/render/camera.h"
#include "src/chart/note_object.h"
#include "src/input/audio_center.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/pad_keys.h"
#include "src/input/ui_drum_button.h"
#include "src/scoring/hit_controller.h"
#include "tests/src/chart/level_fixture.h"
#include "tests/support/wav_file.h"

class PadTest : public LevelTest {
protected:
    static constexpr int RATE = engine::AudioSettings::outputSampleRate;
    // The level of the native samples: constant, so they are told apart from the clicks the
    // scheduled note sounds play (full scale on one sample).
    static constexpr float NATIVE_LEVEL = 0.5f;

    void SetUp() override {
        LevelTest::SetUp();
        AudioCenter::Release();
        for (const char* name : DrumsGUIManager::PAD_SOUNDS) WriteNativeSample(name);
        // The store may hold another volume from an earlier run.
        manager()->settings.SetValue(SettingsValuesNames::DrumsVolume, 1.0f);
    }
    void TearDown() override {
        engine::GestureSystem::Reset();
        AudioCenter::Release();
        LevelTest::TearDown();
    }

    // A 16-bit mono WAV of 0.1 s at NATIVE_LEVEL under the name the native player asks for.
    void WriteNativeSample(const std::string& name) {
        const auto file = resourceRoot / "Resources" / "Sounds" / (name + ".mp3");
        WriteMonoWav(file, std::vector<int16_t>(4800, static_cast<int16_t>(NATIVE_LEVEL * 32767.0f)), RATE);
    }

    // Level 1 with one note for each of the given chart keys, due `spacing` seconds apart from
    // 10 s, and a closing entry. Without stage markers the chart is played as stage 5 (whole song).
    void OpenWithNotes(const std::vector<int>& keys, double spacing = 1.0) {
        ChartMaker chart;
        double on = 8.5;  // due 1.5 s after its note-on
        for (int key : keys) {
            chart.Note(on, key, on + 0.1);
            on += spacing;
        }
        chart.Note(on + 2.0, 36, on + 2.1);
        WriteChart(1, chart);
        OpenLevel(1, 40.0);
    }

    DrumsGUIManager* Drums() { return engine::FindObjectOfType<DrumsGUIManager>(); }
    UIDrumButton* Pad(int pad) { return Drums()->DrumsList()[pad]; }

    // A key tap arriving at the next frame; the key goes up the frame after.
    void KeyTap(int pad) {
        driver.KeyDown(PadKeys::DEFAULT_KEYS[pad]);
        driver.Step();
        driver.KeyUp(PadKeys::DEFAULT_KEYS[pad]);
        driver.Step();
    }
    glm::vec2 PadPixel(int pad) { return engine::Camera::MainView().WorldToScreen(Pad(pad)->transform()->position()); }
    void TouchTap(int pad, int pointer = 1) {
        const glm::vec2 at = PadPixel(pad);
        driver.PointerDown(pointer, at.x, at.y);
        driver.Step();
        driver.PointerUp(pointer, at.x, at.y);
        driver.Step();
    }

    int NativeVoices() { return AudioCenter::soundObj ? AudioCenter::soundObj->playingVoices() : 0; }
    // The DSP frame at which a note due at `due` sounds (stages 1 and 5 start the song at 0).
    int64_t DueFrame(double due) { return std::llround(player()->initTime * RATE) + std::llround(due * RATE); }
    // The first frame in [from, to) where the mix is not silent; -1 when none.
    int64_t Onset(int64_t from, int64_t to) const {
        for (int64_t frame = from; frame < to; ++frame) {
            if (std::fabs(audio->CapturedSample(frame, 0)) > 0.05f) return frame;
        }
        return -1;
    }
};
