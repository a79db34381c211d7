// UIDrumButton: one of the six drum pads. A tap is judged against the oldest note still coming to
// this pad (the judgement itself is its HitController's); the pad then picks the sound path, plays
// its animations and buzzes when vibration is on.
//
// A tap sounds through one of two paths: a Brilliant or Perfect hit unmutes the note's own drum
// sound, which the notes controller scheduled on the DSP clock for the note's hit time, so it is
// heard in time with the music; every other tap (a Good hit, a miss, an empty pad) plays the pad's
// sample through the native low-latency player, one block after the tap was made. A precise hit
// whose note's sound has already begun (the tap came after the drum was due) also plays the pad's
// sample, so the sound is never cut into.
//
// Taps are judged at the song position the player heard when the tap was made (StageTiming), and
// each one ends in one judgement event (EventsLog::OnJudge) carrying the tap.
//
// A touch-down on the pad's touch area is PressButton, its release ReleaseButton (through the
// gestures of UIButtonClick); pad keys and devices hand their taps over through Strike.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animation.h"
#include "src/chart/note_lane.h"
#include "src/scoring/hit_kind.h"
#include "src/core/tap.h"
#include "src/input/ui_button_click.h"

namespace engine {
class AudioClip;
}
class DrumsGUIManager;
class HitController;
class NativePlayer;
class NoteObject;
class NotesController;

class UIDrumButton : public UIButtonClick, public NoteLane {
public:
    static constexpr engine::Color DEACTIVE_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr engine::Color AUTOPLAYER_COLOR{0.4f, 0.4f, 0.4f, 1.0f};
    // Hit animations a pad may hold; GetClip draws among this many.
    static constexpr int HIT_CLIP_COUNT = 8;

    HitController* hitController = nullptr;
    bool AutoPlayer = false;            // this pad plays itself (auto-player bonus)
    int soundID = 0;                    // the pad's sample in the native player
    NoteObject* tmpNote = nullptr;      // the note being judged
    int id = 0;                         // the pad index, 0 to 5
    DrumsGUIManager* drumGui = nullptr;
    engine::GameObject* targetBluePart = nullptr;
    engine::Animation* animation = nullptr;  // on the object of the pad's sprite
    bool vibrateOn = false;
    std::shared_ptr<engine::AudioClip> clip;  // drum sample scheduled for each note (scene value)
    // Vibrations asked of the device (also passed to the platform vibration), counted for tests.
    static inline int vibrations = 0;

    // The child "TargetObject": the ring where the notes must be hit.
    engine::GameObject* TargetObject() override;
    // The first sprite renderer in the pad's hierarchy.
    virtual engine::SpriteRenderer* Sprite();
    bool VibtareOn() const { return vibrateOn; }
    void SetVibtareOn(bool value) { vibrateOn = value; }
    // The application-wide native player (on the application-state object).
    ::NativePlayer* NativePlayer();

    void Init(const std::string& songName, int padId);
    // The pad's tap by a touch being dispatched now, made at the event's arrival.
    virtual void PressButton();
    // Judges and sounds one tap.
    void PressButton(const Tap& tap);
    // A hit handed over by a device: played as a touch at the pad's centre would be, and only when
    // such a touch would reach the pad (its touch area on and not covered by a popup). False when
    // it did not.
    bool Strike(const Tap& tap);
    // The end of the tap; nothing happens.
    void ReleaseButton() {}
    // What a pad does when it sounds: its hit animation, the kit's frame animation, a buzz.
    void ButtonPressBehavior() override;
    // The pad's sample through the native player, a fixed delay after the tap's moment and at the
    // tap's level.
    void PlaySound(const Tap& tap);
    void PlaySound();
    void PlayBooSound();

    // The notes in flight on this pad still to be judged, oldest first; the notes controller owns
    // them and answers for every pad.
    std::vector<NoteObject*> QueuedNotes();
    void SetActiveColor();
    void ResetColor() override;

    // The lane the notes see (NoteLane).
    const std::shared_ptr<bool>& Life() const override { return engine::Object::Life(); }
    std::shared_ptr<engine::AudioClip> DrumClip() const override { return clip; }
    bool PlaysItself() const override { return AutoPlayer; }
    void ScoreLeavingNote(const NoteObject& note) override;
    bool MissLeavingNote(const NoteObject& note) override;
    void DeactivTarget();
    void DeactiveButton();
    void ChangeSpritesColor(const engine::Color& color);
    void SetAsAutoplayer(bool autoplayer);
    // The name of a randomly drawn hit animation (one of eight), or empty when the pad's animation
    // holds fewer clips than the draw.
    std::string GetClip();

    void TouchDown(const engine::HitData& hit) override;
    void TouchUp(const engine::HitData& hit) override;

protected:
    void Awake() override;
    void Vibrate();
    // The chart clock the taps and judgements are logged with: the notes controller's latest.
    double ChartClock();

private:
    void Judged(const Tap& tap, int index, float distance, double errorMs);
    void Free(const Tap& tap);
    // The events log's judgement of a note that leaves play on this pad.
    void LeftPlayJudged(const NoteObject& note, HitKind kind) const;
    // The song position the player heard at the tap's moment.
    double HeardAt(const Tap& tap);
    // The height of a note at the song position `heard`, as the notes controller moves it; it
    // ignores the visual offset, which only moves the drawing.
    float JudgedNoteY(const NoteObject& note, double heard);
    // Whether the note's scheduled sound starts late enough to be let through whole.
    static bool SoundStillAhead(const NoteObject& note);
    NotesController* Notes();

    engine::Ref<engine::GameObject> targetObject;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<::NativePlayer> nativePlayer;
    engine::Ref<NotesController> notesController;
};
