// NotesController: the notes in flight of a level scene. Each frame it moves them with the visual
// clock, schedules each note's drum sound on the DSP clock for its hit time, starts the fade, and
// takes the notes off their pads once their time has passed, counting a miss for a note nobody hit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

class AudioSourcePool;
class Drum;
class NoteObject;
class ObjectPooler;

class NotesController : public engine::Component {
public:
    // Seconds before its hit time at which a note's drum sound is scheduled.
    static constexpr double SCHEDULE_AHEAD = 1.0;

    std::vector<std::shared_ptr<Drum>> drumList;  // entries in flight, in release order
    std::vector<NoteObject*> noteList;            // noteList[k] shows drumList[k]
    ObjectPooler* notePool = nullptr;
    AudioSourcePool* audioSourcePool = nullptr;

    void AddElementToList(std::shared_ptr<Drum> newDrum);
    void UpdateNotes(double currentTime, float visualTime);
    void Reset();
    void SetToSheduledAgain();
    void LastNoteRecycled();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void TakeSceneObjects();
    void ScheduleSound(Drum& drum, NoteObject& note, double currentTime);

    engine::Subscription onLastNote;
    uint64_t resets = 0;  // counts Reset calls, so an update notices a reset made under its feet
};
