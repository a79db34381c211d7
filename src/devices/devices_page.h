// DevicesPage: the page of the input devices, reached from the settings panel.
//   Learn: tap one of the six pad buttons, then hit the drum, gamepad button or key that should
//   play that pad; the binding is stored at once. Escape gives up the learning.
//   Calibrate: START plays a click track; the player taps along on any key, drum or button for
//   16 beats and the median delay becomes the input offset of the current audio output. A flash
//   goes with every click, and the two visual buttons move it until it looks in time.
// The back button and the back key return to the main menu. While the page is open device hits
// play no pad: they are heard by the page only (DeviceInput::learning).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/chart/chart_limits.h"
#include "engine/core/component.h"
#include "engine/input/layer.h"
#include "engine/core/event.h"
#include "src/devices/calibration_run.h"
#include "src/devices/device_input.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Text;
}  // namespace engine
class UIBaseButton;
struct EventArgs;

class DevicesPage : public engine::Component {
public:
    static constexpr std::array<const char*, PAD_COUNT> PAD_CAPTIONS = {"KICK", "SNARE", "HI-HAT",
                                                                        "TOM",  "CRASH", "COMPUTER"};
    static constexpr double VISUAL_STEP_MS = 5.0;
    static constexpr int CLICK_VOICES = 4;
    static constexpr const char* CLICK_SOUND = "Resources/Sounds/HiHat";

    int learnPad = -1;  // the pad waiting for its drum, button or key; -1 when none
    // The page as a screen layer; while a pad learns or a calibration runs its keys are not the menu's.
    engine::Layer layer;
    CalibrationRun run;

    // The object names of the page's buttons and labels (made by DevicesScene).
    static std::string LearnButtonName(int pad) { return "Learn" + std::to_string(pad); }
    static std::string BindingLabelName(int pad) { return "Binding" + std::to_string(pad); }
    // The pad's caption in the game's language, and the id it is looked up by.
    static std::string PadCaptionId(int pad) { return "devices.pad." + std::to_string(pad); }
    static std::string PadCaption(int pad);

    // What a pad is played by, for its line on the page.
    static std::string BindingText(const DeviceSettings& settings, int pad);

    void Learn(int pad);
    void StartCalibration();
    void MoveFlash(double ms);
    void Heard(DeviceInput::Source source, int code, double at);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The latency of the audio output in use, which every stage adds to the calibration.
    static double OutputLatencyMs();
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    void Refresh();
    void SetText(const char* name, const std::string& text);
    void ScheduleClicks(double now);
    DeviceInput* Input();

    engine::Subscription clicks;
    engine::Subscription rawHits;
    std::shared_ptr<engine::AudioClip> clickClip;
    std::vector<engine::AudioSource*> voices;
    int scheduled = 0;  // clicks of the run already handed to a voice
    // The frame whose Escape gave up a learning: that key press does not also leave the page.
    int64_t cancelledFrame = -1;
    engine::GameObject* flash = nullptr;
};
