#include "src/chart/notes_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "src/audio/audio_source_pool.h"
#include "src/chart/drum.h"
#include "src/chart/note_kit.h"
#include "src/chart/note_lane.h"
#include "src/chart/note_object.h"
#include "src/chart/object_pooler.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/application_state_view.h"

void NotesController::Start() { TakeSceneObjects(); }

void NotesController::TakeSceneObjects() {
    if (!audioSourcePool) audioSourcePool = ApplicationStateView::Instance()->NoteSourcePool();
    if (!notePool) notePool = ObjectPooler::Pooler.Get();
    if (!kit) kit = engine::FindObjectOfType<NoteKit>();
}

NoteLane* NotesController::PadOf(const Drum& drum) const {
    NoteKit* pads = kit.Get();
    return pads ? pads->Lane(drum.DrumNumber) : nullptr;
}

void NotesController::OnEnable() {
    onLastNote = NoteObject::OnLastNote.Subscribe([this] { LastNoteRecycled(); });
}

void NotesController::OnDisable() { onLastNote.Reset(); }

void NotesController::AddElementToList(std::shared_ptr<Drum> newDrum) {
    TakeSceneObjects();
    engine::GameObject* obj = notePool ? notePool->SpawnObject() : nullptr;
    NoteObject* note = obj ? obj->GetComponent<NoteObject>() : nullptr;
    if (!note) {
        engine::Log::Warning(
            engine::Log::Cat("no note object for entry ", newDrum->QueueNumber, "; the pool is empty"));
        return;
    }
    newDrum->isSheduled = false;
    drumList.push_back(newDrum);
    note->isHide = false;
    note->Init(newDrum, PadOf(*newDrum));
    noteList.push_back(note);
}

void NotesController::ScheduleSound(Drum& drum, NoteObject& note, double currentTime) {
    drum.isSheduled = true;
    TakeSceneObjects();
    NoteLane* pad = PadOf(drum);
    if (!audioSourcePool || !pad) return;
    engine::AudioSource* source = audioSourcePool->PoolAudioSource();
    note.source = source;
    source->volume = 1.0f;
    // Muted until the note is hit precisely, so the sound is already in time when it is let
    // through. A note that plays itself sounds from the start (its sound renders before the note
    // is seen to land), and one already hit precisely keeps its sound when scheduled again after
    // a pause.
    const bool playsItself = ApplicationStateView::CurrentPlay()->GameMode() == GameModes::Demo || pad->PlaysItself();
    source->mute = !(note.playSound || playsItself);
    source->clip = pad->DrumClip();
    const double dspTime = engine::AudioSettings::dspTime() + (drum.EndTime - currentTime);
    source->PlayScheduled(dspTime);
    note.soundFrame = EventsLog::FrameOf(dspTime);
    EventsLog::Schedule(drum, note.soundFrame);
}

std::span<const LeftPlay> NotesController::UpdateNotes(double currentTime, float visualTime) {
    this->currentTime = currentTime;
    leftPlay.clear();
    const bool demo = ApplicationStateView::CurrentPlay()->GameMode() == GameModes::Demo;
    const double drawnAt = timing.Heard(visualTime) - timing.visualOffset;
    size_t k = 0;
    while (k < drumList.size()) {
        Drum& drum = *drumList[k];
        NoteObject& note = *noteList[k];
        note.Move(static_cast<float>(StageTiming::Fall(drum, drawnAt)));

        if (!drum.isSheduled && currentTime >= drum.EndTime - SCHEDULE_AHEAD) ScheduleSound(drum, note, currentTime);

        NoteLane* pad = note.pad.Get();
        if (!note.isHide && currentTime >= timing.Landing(drum)) {
            note.isHide = true;
            note.StartRoutine(note.HideAnimation(0.5f));
            if (demo || (pad && pad->PlaysItself())) {
                if (note.source) note.source->mute = false;
                if (pad) pad->ButtonPressBehavior();
            }
        }

        if (currentTime >= timing.Leaving(drum)) {
            const bool hit = note.pointsRecorded || (pad && pad->PlaysItself());
            EventsLog::Leave(drum, !demo && hit);
            const bool lostStage = note.ResetNote();
            leftPlay.push_back({drumList[k], !demo && !hit, lostStage});
            drumList.erase(drumList.begin() + static_cast<std::ptrdiff_t>(k));
            noteList.erase(noteList.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        ++k;
    }
    return leftPlay;
}

void NotesController::Reset() {
    for (NoteObject* note : noteList) {
        note->pointsRecorded = false;
        note->isHide = false;
        note->StopAnimations();
    }
    drumList.clear();
    noteList.clear();
    leftPlay.clear();
}

NoteObject* NotesController::FrontNote(const NoteLane* pad) const {
    for (size_t k = 0; k < drumList.size(); ++k) {
        if (noteList[k]->pad.Get() == pad && !noteList[k]->pointsRecorded) return noteList[k];
    }
    return nullptr;
}

std::vector<NoteObject*> NotesController::QueuedNotes(const NoteLane* pad) const {
    std::vector<NoteObject*> queued;
    for (size_t k = 0; k < drumList.size(); ++k) {
        if (noteList[k]->pad.Get() == pad && !noteList[k]->pointsRecorded) queued.push_back(noteList[k]);
    }
    return queued;
}

void NotesController::SetToSheduledAgain() {
    for (auto& drum : drumList) drum->isSheduled = false;
}

void NotesController::LastNoteRecycled() { ApplicationStateView::CurrentPlay()->FinishTrack(); }
