// NoteLane: what the falling notes ask of the pad they fall onto: its target, its drum sound,
// whether it plays itself, its press behaviour and normal look, and the scoring of a note that
// leaves play on it. The pads stand above the notes (they judge taps against them), so the notes
// reach them only through this interface.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
class GameObject;
}  // namespace engine
class NoteObject;

class NoteLane {
public:
    virtual ~NoteLane() = default;

    // The life of the pad's object, so that a note's reference to its lane reads as none once
    // the pad is gone (engine::Ref).
    virtual const std::shared_ptr<bool>& Life() const = 0;
    // The object the notes fall onto.
    virtual engine::GameObject* TargetObject() = 0;
    // The drum sound scheduled for each note.
    virtual std::shared_ptr<engine::AudioClip> DrumClip() const = 0;
    // The pad plays itself (the auto-player bonus).
    virtual bool PlaysItself() const = 0;
    // The pad's press animation and vibration.
    virtual void ButtonPressBehavior() = 0;
    // The target back in its normal look.
    virtual void ResetColor() = 0;
    // A note on a pad that plays itself leaves play: scored Perfect and shown.
    virtual void ScoreLeavingNote(const NoteObject& note) = 0;
    // A note nobody hit leaves play: one miss counted and shown, a boo asked for; true when that
    // miss reached the misses limit.
    virtual bool MissLeavingNote(const NoteObject& note) = 0;
};
