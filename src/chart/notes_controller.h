// NotesController: the one owner of a level scene's notes in flight: for each, its chart entry and
// its note object, in release order, and whether it is still to be judged (the note's own
// pointsRecorded). Pads ask it for their oldest note to judge instead of keeping a queue of their
// own. Each frame it moves the notes, schedules their drum sounds on the DSP clock, starts their
// fades and takes them out of play when their time is up, their pads scoring the auto-played ones
// and counting a miss for the unhit ones; what left play is handed back, and the game controller decides from
// it whether the stage is lost, once the walk over the notes is over.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "src/chart/stage_timing.h"

class AudioSourcePool;
class Drum;
class NoteKit;
class NoteLane;
class NoteObject;
class ObjectPooler;

// A note that left play in an update.
struct LeftPlay {
    std::shared_ptr<Drum> drum;
    bool missed = false;     // nobody hit it: a miss was counted (when the limit allowed)
    bool lostStage = false;  // that miss reached the misses limit
};

class NotesController : public engine::Component {
public:
    // Seconds before its hit time at which a note's drum sound is scheduled.
    static constexpr double SCHEDULE_AHEAD = 1.0;
    // Where the picture and the judging stand against the chart clock; set when a stage starts.
    StageTiming timing;

    std::vector<std::shared_ptr<Drum>> drumList;  // entries in flight, in release order
    std::vector<NoteObject*> noteList;            // noteList[k] shows drumList[k]
    ObjectPooler* notePool = nullptr;
    AudioSourcePool* audioSourcePool = nullptr;
    engine::Ref<NoteKit> kit;  // the scene's pads, found again once its scene has gone

    void AddElementToList(std::shared_ptr<Drum> newDrum);
    // Moves, schedules, fades and retires the notes in flight. The span lists the notes that left
    // play in this update; it stays valid until the next update or reset.
    std::span<const LeftPlay> UpdateNotes(double currentTime, float visualTime);
    void Reset();
    // The chart clock of the latest update: what taps on the pads are timed with.
    double CurrentTime() const { return currentTime; }
    // The oldest note in flight on `pad` that is still to be judged, or null.
    NoteObject* FrontNote(const NoteLane* pad) const;
    // The notes in flight on `pad` still to be judged, oldest first.
    std::vector<NoteObject*> QueuedNotes(const NoteLane* pad) const;
    void SetToSheduledAgain();
    void LastNoteRecycled();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeSceneObjects();
    // The pad of the drum's index in the scene's kit; null without a kit or for a marker.
    NoteLane* PadOf(const Drum& drum) const;
    void ScheduleSound(Drum& drum, NoteObject& note, double currentTime);

    engine::Subscription onLastNote;
    std::vector<LeftPlay> leftPlay;  // reused every frame, so a frame allocates nothing once warm
    double currentTime = 0.0;
};
