// DrumsGUIManager: the parent of the six drum pads. It finds them by their child names, gives them
// in pad order (the chart binds each note to its pad through DrumsList), fits the kit to the
// screen, loads each pad's sample into the native player, greys out the pads the chart never uses,
// picks the pad that plays itself under the auto-player bonus and plays the kit's frame animation.
#pragma once

#include <array>
#include <vector>

#include "src/chart/chart_limits.h"
#include "src/chart/note_kit.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/animation.h"

class UIDrumButton;

class DrumsGUIManager : public engine::Component, public NoteKit {
public:
    // Child names of the pads in pad order: kick, snare drum, hi-hat, tom, crash, computer.
    static constexpr std::array<const char*, PAD_COUNT> PAD_NAMES = {"Drum_Kick", "Drum_SnareDrum", "Drum_HiHat",
                                                                     "Drum_Tom",  "Drum_Crash",     "Computer"};
    // The native samples of the pads, in pad order.
    static constexpr std::array<const char*, PAD_COUNT> PAD_SOUNDS = {"Kick",   "SnareDrum", "HiHat",
                                                                      "TomTom", "Ride",      "Computer"};
    // Prefix of the kit's frame animation clips, one per pad: "FrameAnimation0" to "FrameAnimation5".
    static constexpr const char* FrameAnimationName = "FrameAnimation";
    // How far above the bottom of the view the kick pedal may end after fitting, and the step.
    static constexpr float PEDAL_MARGIN = 0.05f;
    static constexpr float FIT_STEP = 0.1f;

    UIDrumButton* drumKick = nullptr;
    UIDrumButton* drumSnareDrum = nullptr;
    UIDrumButton* drumHiHat = nullptr;
    UIDrumButton* drumTom = nullptr;
    UIDrumButton* drumCrash = nullptr;
    UIDrumButton* computer = nullptr;
    std::array<bool, PAD_COUNT> activeDrumList{};  // copied from the chart at each stage start
    engine::Animation* frameAnimation = nullptr;   // the manager's own animation
    int rnd = -1;                                  // index of the auto-player pad; -1 until one is chosen

    // The pads in pad order.
    const std::vector<UIDrumButton*>& DrumsList();
    // The pad at `index` in pad order; null for an index outside the kit (a stage marker's).
    UIDrumButton* Pad(int index);
    // The kit the notes see (NoteKit).
    const std::shared_ptr<bool>& Life() const override { return engine::Object::Life(); }
    NoteLane* Lane(int index) override;

    void DeactiveDrums();
    void SetAutoPlayer(bool autoplayer);
    void DeactiveAutoPlayer();
    void FrameAnimation(int number);
    void DeActivTargets();
    // Loads each pad's sample (levels 1 to 5 only).
    void InitButtons();
    // Shrinks a kit wider than the view to its width and lowers it onto the bottom edge.
    void FitToScreen();

    void Settings_OnVibrationsChange();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlaceHitTexts();

    std::vector<UIDrumButton*> drumsList;
    engine::Subscription onVibrationsChange;
    engine::Subscription onGameEnd;
};
