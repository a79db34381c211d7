#include "src/devices/devices_page.h"

#include "src/chart/stage_timing.h"

#include <SDL.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/text.h"
#include "src/core/game_manager.h"
#include "src/input/ui_base_button.h"
#include "src/localization/localized_string.h"
#include "src/screens/focus_navigator.h"

using engine::Log;

namespace {

std::string Words(const char* id, const char* english) { return LocalizedString(id, english).Text(); }

std::string Ms(double ms) {
    return LocalizedString::Sentence("devices.ms", "{0} ms", {std::to_string(static_cast<long>(std::lround(ms)))});
}

}  // namespace

std::string DevicesPage::BindingText(const DeviceSettings& settings, int pad) {
    std::string text =
        LocalizedString::Sentence("devices.binding.key", "key {0}",
                                  {std::string(DeviceSettings::KeyName(settings.keys[static_cast<size_t>(pad)]))});
    const int button = settings.buttons[static_cast<size_t>(pad)];
    const char* buttonName =
        button >= 0 ? SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button)) : nullptr;
    const std::string none = Words("devices.binding.none", "none");
    text +=
        "  -  " + LocalizedString::Sentence("devices.binding.button", "button {0}", {buttonName ? buttonName : none});
    std::string notes;
    int shown = 0;
    for (int note = 0; note < GmDrumMap::NOTE_COUNT && shown < 8; ++note) {
        if (settings.midiMap.PadOf(note) != pad) continue;
        // The computer pad takes every note outside the drum layout: only the rides and the learned
        // ones are named.
        const bool ride = note == 51 || note == 53 || note == 59;
        if (pad == GmDrumMap::COMPUTER_PAD && GmDrumMap::DefaultPadOf(note) == pad && !ride) continue;
        if (shown++) notes += ' ';
        notes += std::to_string(note);
    }
    if (pad == GmDrumMap::COMPUTER_PAD) {
        if (notes.empty()) {
            notes = Words("devices.binding.all_others", "all others");
        } else {
            notes += ' ';
            notes += Words("devices.binding.and_all_others", "and all others");
        }
    }
    text += "  -  " + LocalizedString::Sentence("devices.binding.notes", "notes {0}", {notes.empty() ? none : notes});
    return text;
}

std::string DevicesPage::PadCaption(int pad) {
    if (pad < 0 || pad >= PAD_COUNT) return {};
    return LocalizedString(PadCaptionId(pad), PAD_CAPTIONS[static_cast<size_t>(pad)]).Text();
}

DeviceInput* DevicesPage::Input() {
    if (DeviceInput* input = DeviceInput::Instance()) return input;
    return DeviceInput::Create(true);
}

double DevicesPage::OutputLatencyMs() { return StageTiming::ForOutput().lead * 1000.0; }

void DevicesPage::Awake() {
    flash = gameObject()->Find("Calibrate/Flash");
    clickClip = engine::AudioClip::Load(CLICK_SOUND);
    if (!clickClip) Log::Warning(Log::Cat("no click sound ", CLICK_SOUND, ": the calibration plays silently"));
    for (int k = 0; k < CLICK_VOICES; ++k) {
        auto* voice =
            engine::GameObject::Create("Click" + std::to_string(k), gameObject())->AddComponent<engine::AudioSource>();
        voice->clip = clickClip;
        voices.push_back(voice);
    }
}

void DevicesPage::OnEnable() {
    layer.Open(gameObject(), engine::LayerKind::Screen);
    FocusNavigator::Ensure();
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
    rawHits = DeviceInput::OnRawHit.Subscribe(
        [this](DeviceInput::Source source, int code, double at) { Heard(source, code, at); });
    Input()->learning = true;
    Refresh();
}

void DevicesPage::OnDisable() {
    layer.Close();
    clicks.Reset();
    rawHits.Reset();
    if (DeviceInput* input = DeviceInput::Instance()) input->learning = false;
}

void DevicesPage::SetText(const char* name, const std::string& text) {
    engine::GameObject* object = gameObject()->Find(name);
    engine::Text* label = object ? object->GetComponent<engine::Text>() : nullptr;
    if (label) label->text = text;
}

void DevicesPage::Refresh() {
    DeviceInput* input = Input();
    for (int pad = 0; pad < PAD_COUNT; ++pad)
        SetText(("Learn/" + BindingLabelName(pad)).c_str(), BindingText(input->settings, pad));
    std::string ports = Words("devices.learn.ports", "MIDI:") + " ";
    if (!input->Kits().Available()) {
        ports += Words("devices.learn.no_sequencer", "no sequencer");
    } else if (input->Kits().PortNames().empty()) {
        ports += Words("devices.learn.no_kit", "no kit connected");
    } else {
        for (const std::string& name : input->Kits().PortNames()) ports += name + "  ";
    }
    SetText("Learn/Ports", ports);
    const std::string output = DeviceInput::AudioOutputName();
    SetText("Calibrate/Device", LocalizedString::Sentence("devices.calibrate.device", "for {0}: {1}",
                                                          {output, Ms(input->settings.OffsetMs(output))}));
    SetText("Calibrate/Visual", LocalizedString::Sentence("devices.visual.offset", "visual offset {0}",
                                                          {Ms(input->settings.visualOffsetMs)}));
}

void DevicesPage::Learn(int pad) {
    if (pad < 0 || pad >= PAD_COUNT) return;
    learnPad = pad;
    SetText("Learn/Status", LocalizedString::Sentence("devices.learn.listening", "Hit the drum, button or key for {0}",
                                                      {PadCaption(pad)}));
}

void DevicesPage::StartCalibration() {
    learnPad = -1;
    run.Start(engine::AudioSettings::dspTime());
    scheduled = 0;
    SetText("Calibrate/Result", Words("devices.calibrate.running", "Tap along on every click after the first four"));
}

void DevicesPage::MoveFlash(double ms) {
    DeviceInput* input = Input();
    input->settings.visualOffsetMs =
        std::clamp(input->settings.visualOffsetMs + ms, -DeviceSettings::MAX_OFFSET_MS, DeviceSettings::MAX_OFFSET_MS);
    input->SaveSettings();
    Refresh();
}

void DevicesPage::Heard(DeviceInput::Source source, int code, double at) {
    if (run.Running()) {
        run.Tap(at);
        return;
    }
    if (learnPad < 0) return;
    DeviceInput* input = Input();
    const std::string pad = PadCaption(learnPad);
    switch (source) {
        case DeviceInput::Source::Key:
            if (static_cast<engine::Key>(code) == engine::Key::Escape) {
                SetText("Learn/Status", Words("devices.learn.nothing", "Nothing learned"));
                learnPad = -1;
                cancelledFrame = engine::Time::frameCount;
                return;
            }
            input->settings.BindKey(learnPad, static_cast<engine::Key>(code));
            SetText("Learn/Status", LocalizedString::Sentence(
                                        "devices.learn.key", "{0} plays on key {1}",
                                        {pad, std::string(DeviceSettings::KeyName(static_cast<engine::Key>(code)))}));
            break;
        case DeviceInput::Source::Gamepad:
            input->settings.BindButton(learnPad, code);
            SetText("Learn/Status", LocalizedString::Sentence("devices.learn.button", "{0} plays on gamepad button {1}",
                                                              {pad, std::to_string(code)}));
            break;
        case DeviceInput::Source::Midi:
            input->settings.midiMap.Set(code, learnPad);
            SetText("Learn/Status", LocalizedString::Sentence("devices.learn.note", "{0} plays on MIDI note {1}",
                                                              {pad, std::to_string(code)}));
            break;
    }
    learnPad = -1;
    input->SaveSettings();
    Refresh();
}

void DevicesPage::ScheduleClicks(double now) {
    // Each click goes to a voice half a second ahead, so it starts on its exact frame.
    while (scheduled < CalibrationRun::CLICK_COUNT && run.ClickTime(scheduled) < now + 0.5) {
        engine::AudioSource* voice = voices[static_cast<size_t>(scheduled % CLICK_VOICES)];
        if (voice->clip) voice->PlayScheduled(run.ClickTime(scheduled));
        ++scheduled;
    }
}

void DevicesPage::Update() {
    layer.navigable = learnPad < 0 && !run.Running();
    if (layer.navigable && cancelledFrame != engine::Time::frameCount && layer.BackPressed()) {
        if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
        return;
    }
    const double now = engine::AudioSettings::dspTime();
    DeviceInput* input = Input();
    if (flash) flash->SetActive(run.FlashLit(now, input->settings.visualOffsetMs / 1000.0));
    if (!run.Running()) return;
    ScheduleClicks(now);
    if (!run.Advance(now)) return;
    if (!run.result) {
        SetText("Calibrate/Result", Words("devices.calibrate.too_few", "Too few taps in time: try again"));
        return;
    }
    // The taps came late by the output's latency and the player's own delay; the stage adds the
    // latency itself, so only what lies beyond it is stored.
    input->settings.SetOffsetMs(DeviceInput::AudioOutputName(), run.result->offsetMs - OutputLatencyMs());
    input->SaveSettings();
    std::string result = LocalizedString::Sentence("devices.calibrate.result", "offset {0}, spread {1}",
                                                   {Ms(run.result->offsetMs), Ms(run.result->spreadMs)});
    if (run.result->ignored) {
        result += LocalizedString::Sentence("devices.calibrate.ignored", ", {0} taps ignored",
                                            {std::to_string(run.result->ignored)});
    }
    SetText("Calibrate/Result", result);
    Refresh();
}

void DevicesPage::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    const std::string& name = sender->gameObject()->name;
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (name == LearnButtonName(pad)) return Learn(pad);
    }
    if (name == "StartButton") return StartCalibration();
    if (name == "EarlierButton") return MoveFlash(-VISUAL_STEP_MS);
    if (name == "LaterButton") return MoveFlash(VISUAL_STEP_MS);
    if (name == "DevicesBackButton") {
        if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
    }
}
