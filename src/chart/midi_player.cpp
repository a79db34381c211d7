// MidiPlayer: the chart builder and the playback clock.
//
// Index of this file:
//   1. Chart half: resource names, loading a chart, pairing the notes, building the list
//   2. Playback half: starting a stage, the play routine and its clock, pause and resume, the
//      rescue, the endings, the fades, free play
#include "src/chart/midi_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/resources/resources.h"
#include "src/chart/notes_controller.h"
#include "src/chart/object_pooler.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/drums_gui_manager.h"
#include "src/persistence/player_game_state.h"
#include "src/input/ui_drum_button.h"
#include "src/stages/levels_controller.h"

using engine::Log;

namespace {

// Pad of a chart key; every key outside the table is the kick.
int PadOfKey(int keyNote) {
    switch (keyNote) {
        case 37: return 1;  // snare drum
        case 38: return 2;  // hi-hat
        case 44: return 3;  // tom
        case 48: return 4;  // crash
        case 47: return 5;  // computer
        default: return 0;  // kick
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Chart half
// ---------------------------------------------------------------------------------------------

void MidiPlayer::Awake() {
    sampleRate = engine::AudioSettings::outputSampleRate;
    _source = GetComponent<engine::AudioSource>();
    if (_source) _source->playOnAwake = false;
}

void MidiPlayer::InitLevels() {
    if (ownSong) {
        InitOwnSong();
        return;
    }
    GameController* controller = GameController::Instance();
    const int level = controller->CurrentLvl();
    strings = GetInitStrings(Constants::SongNames::OfLevel(level), level);
    Init(strings[0], strings[1], strings[2]);
}

void MidiPlayer::Init(std::string_view midiFileName, std::string_view sourceFileName,
                      std::string_view supportSourceFileName) {
    if (IsChartLoaded()) return;
    FindSceneObjects();
    Log::Info(Log::Cat("Init: ", sourceFileName, " support: ", supportSourceFileName));
    // The song clip comes from the level scene's controller.
    if (auto* level = engine::FindObjectOfType<LevelsController>(); level && _source) {
        _source->clip = level->levelAudio;
        _source->mute = false;
        _source->volume = AudioVolume();
    }
    const std::string path = Log::Cat("Audio/", midiFileName);
    if (auto bytes = engine::Resources::LoadBytes(path)) LoadChart(*bytes, path);
    initNotesQueue();
}

void MidiPlayer::ResetPlayer() {
    if (_source) _source->clip = nullptr;
    loadedChart.reset();
    ownSong.reset();
}

void MidiPlayer::SetOwnSong(OwnSong song) {
    loadedChart.reset();
    ownSong = std::move(song);
}

void MidiPlayer::InitOwnSong() {
    if (IsChartLoaded()) return;
    FindSceneObjects();
    Log::Info(Log::Cat("Init: own song ", ownSong->name));
    if (_source) {
        _source->clip = ownSong->clip;
        _source->mute = false;
        _source->loop = false;
        _source->volume = AudioVolume();
    }
    const bool hard = GameController::CurrentDifficulty() == LevelsDifficulty::HARD;
    LoadChart(ownSong->charts[hard ? 1 : 0], ownSong->name);
    initNotesQueue();
}

void MidiPlayer::FindSceneObjects() {
    // The player outlives the scenes: the pads and the notes controller are looked up again once
    // the scene that held them is gone.
    if (!drumsGui) drumsGui = engine::FindObjectOfType<DrumsGUIManager>();
    if (!notesController) notesController = engine::FindObjectOfType<NotesController>();
}

bool MidiPlayer::LoadChart(std::span<const uint8_t> bytes, std::string_view name) {
    engine::midi::MidiError error;
    loadedChart = engine::midi::MidiSequence::Read(bytes, sampleRate, error);
    if (!loadedChart) Log::Error(Log::Cat("chart ", name, " couldn't be read: ", error.ToString()));
    return loadedChart.has_value();
}

std::array<std::string, 3> MidiPlayer::GetInitStrings(std::string_view lvlname, int lvl) const {
    const char* prefix = GameController::CurrentDifficulty() == LevelsDifficulty::HARD ? "Lvl" : "E_Lvl";
    return {Log::Cat(prefix, lvl, "_", lvlname, ".mid"), GetInitString(lvlname, lvl),
            Log::Cat(prefix, lvl, "_", lvlname, "KettaroTrack")};
}

std::string MidiPlayer::GetInitString(std::string_view lvlname, int lvl) {
    return Log::Cat("Lvl", lvl, "_", lvlname, "Track");
}

std::vector<size_t> MidiPlayer::PairNotes(std::span<const SequencedEvent> events) {
    // A note-on pairs when some note-off of its key comes after it; which one does not matter,
    // since only the note-on's time is used. So one pass finds the last note-off of every key, and
    // a second keeps the note-ons that lie before it.
    constexpr size_t NONE = SIZE_MAX;
    std::array<size_t, 128> lastNoteOff;
    lastNoteOff.fill(NONE);
    for (size_t k = 0; k < events.size(); ++k) {
        const auto& event = events[k].event;
        if (event.IsNoteOff() && event.data1 < 128) lastNoteOff[event.data1] = k;
    }
    std::vector<size_t> noteOns;
    for (size_t k = 0; k < events.size(); ++k) {
        const auto& event = events[k].event;
        if (!event.IsNoteOn() || event.data1 >= 128) continue;
        const size_t off = lastNoteOff[event.data1];
        if (off != NONE && off > k) noteOns.push_back(k);
    }
    return noteOns;
}

void MidiPlayer::initNotesQueue() { initNotesQueue(&MidiPlayer::PairNotes); }

void MidiPlayer::initNotesQueue(Pairing pairing) {
    Log::Info("getNotesQueue()");
    FindSceneObjects();
    activeDrumsList.fill(false);
    stageMarkers.assign(1, 0);
    counter = 0;
    drumList.clear();
    if (loadedChart) {
        const auto& events = loadedChart->Events();
        const std::vector<size_t> noteOns = pairing(events);
        drumList.reserve(noteOns.size());
        for (size_t k : noteOns) {
            const float t = getTimeFromDeltaTime(events[k].sampleTime);
            const float fallStart = (t - Constants::GameModel::FALLING_TIME_DOTS) + CHART_LEAD;
            drumList.push_back(GetDrum(events[k].event.data1, fallStart, t + CHART_LEAD));
        }
    }
    stageMarkers.push_back(0);
    StopAllRoutines();
}

std::shared_ptr<Drum> MidiPlayer::GetDrum(int keyNote, float startTime, float endTime) {
    if (keyNote == MARKER_KEY) {
        auto marker = std::make_shared<Drum>(Drum::STAGE_MARKER, counter, startTime, endTime);
        // The entry after a marker is the first of the next stage.
        stageMarkers.push_back(counter + 1);
        ++counter;
        return marker;
    }
    const int pad = PadOfKey(keyNote);
    activeDrumsList[pad] = true;
    UIDrumButton* button = drumsGui ? drumsGui->DrumsList()[pad] : nullptr;
    auto drum = std::make_shared<Drum>(pad, counter, startTime, endTime, button);
    ++counter;
    return drum;
}

float MidiPlayer::getTimeFromDeltaTime(int64_t deltaTime) const {
    return static_cast<float>(deltaTime) / static_cast<float>(sampleRate);
}

// ---------------------------------------------------------------------------------------------
// 2. Playback half
// ---------------------------------------------------------------------------------------------

bool MidiPlayer::IsPlaying() const { return _source && _source->isPlaying(); }

float MidiPlayer::AudioVolume() const {
    return GameManager::Instance()->settings.GetFloatValue(SettingsValuesNames::AudioVolume);
}

NotesController* MidiPlayer::Notes() {
    FindSceneObjects();
    return notesController.Get();
}

void MidiPlayer::Play() {
    startTime = 0.0f;
    i = 0;
    if (_source) _source->SetTime(0.0);
    StartStage();
}

void MidiPlayer::PlayFromMarker() {
    startTime = GetSourceTime();
    if (_source) _source->SetTime(startTime);
    StartStage();
}

void MidiPlayer::StartStage() {
    initNotesQueue();
    StopAllRoutines();
    StartRoutine(PlayRoutine(false, 0));
    OnSwitchPlayer.Invoke();
}

float MidiPlayer::GetSourceTime() const {
    GameController* controller = GameController::Instance();
    const auto* markers = ownSong ? &ownSong->markers
                                  : Constants::LevelsParameters::MarkersOfLevel(controller->CurrentLvl());
    const int entry = controller->CurrentStage() - 2;
    if (!markers || entry < 0 || entry >= static_cast<int>(markers->size())) return 0.0f;
    return (*markers)[entry] + NOTE_INTERVAL;
}

engine::Routine MidiPlayer::PlayRoutine(bool fromLoad, int loadIndex) {
    GameController* controller = GameController::Instance();
    const int stage = controller->CurrentStage();
    const int entryCount = static_cast<int>(drumList.size());
    if (stageMarkers.size() < 2 || entryCount == 0) {
        Log::Error("PlayRoutine: no chart is loaded; nothing to play");
        co_return;
    }

    i = fromLoad ? loadIndex : stageMarkers[std::clamp(stage - 1, 0, static_cast<int>(stageMarkers.size()) - 1)];

    // A resume finds the song at the paused position P, away from startTime S: the clock then runs
    // from P at once (timeShift absorbs the start delay) and the song continues from P right now.
    double timeShift = 0.0;
    const float position = _source ? static_cast<float>(_source->time()) : startTime;
    // Equal within the song's own resolution, one audio frame, or single-precision rounding.
    const float tolerance = std::max(1.0f / static_cast<float>(sampleRate), std::fabs(startTime) * 1e-6f);
    const bool resumeInPlace = std::fabs(position - startTime) > tolerance;
    if (resumeInPlace) {
        timeShift = static_cast<double>(position) - startTime + startDelay;
        Log::Info(Log::Cat("timeShift: ", timeShift));
        if (timeShift < 0.0) timeShift = 0.0;
    }

    const double now = engine::AudioSettings::dspTime();
    initTime = now + startDelay;
    if (_source) {
        if (resumeInPlace && timeShift > 0.0) {
            _source->UnPause();
            EventsLog::SongStart(EventsLog::FrameOf(now), position);
        } else {
            _source->PlayScheduled(initTime);
            EventsLog::SongStart(EventsLog::FrameOf(initTime), position);
        }
    }

    Log::Warning(Log::Cat("fade i = ", i));
    StartRoutine(FadeIn(fromLoad ? 0.0f : 1.0f));

    const int endBound = (stage == 4 || stage == 5)
                             ? entryCount
                             : stageMarkers[std::clamp(stage, 0, static_cast<int>(stageMarkers.size()) - 1)];
    const int drumMaxIndex = endBound - 1;
    if (endBound - 2 >= 0 && endBound - 2 < entryCount) drumList[endBound - 2]->isLastNote = true;

    tmpPrevTime = timeShift + (engine::AudioSettings::dspTime() - initTime + startTime);
    tmpVisualTime = static_cast<float>(tmpPrevTime);

    while (true) {
        PlayRoutineFrame(timeShift, drumMaxIndex);
        co_await engine::NextFrame{};
    }
}

void MidiPlayer::PlayRoutineFrame(double timeShift, int drumMaxIndex) {
    lastIndex = i;
    tmpVisualTime += engine::Time::deltaTime;
    tmpTime = timeShift + (engine::AudioSettings::dspTime() - initTime + startTime);
    // The visual clock runs on frame time and is pulled halfway to the chart clock whenever the
    // chart clock has moved (it moves a whole audio block at a time).
    if (std::fabs(tmpPrevTime - tmpTime) > 0.0001) tmpVisualTime = static_cast<float>((tmpVisualTime + tmpTime) * 0.5);

    NotesController* notes = Notes();
    if (i < drumMaxIndex && i < static_cast<int>(drumList.size())) {
        const std::shared_ptr<Drum>& candidate = drumList[i];
        const double releaseTime =
            static_cast<double>(candidate->StartTime) + NOTE_INTERVAL - Constants::GameModel::VISUAL_DELAY;
        if (tmpTime >= releaseTime) {
            if (!candidate->IsStageMarker()) {
                EventsLog::Release(*candidate, tmpTime);
                if (notes) notes->AddElementToList(candidate);
            }
            ++i;
        }
    }
    if (notes) notes->UpdateNotes(tmpTime, tmpVisualTime);
    tmpPrevTime = tmpTime;
}

void MidiPlayer::Pause() {
    isPause = true;
    if (_source) _source->Pause();
    StopAllRoutines();
    OnSwitchPlayer.Invoke();
}

void MidiPlayer::UnPause() {
    isPause = false;
    if (NotesController* notes = Notes()) notes->SetToSheduledAgain();
    StartRoutine(PlayRoutine(true, lastIndex));
    OnSwitchPlayer.Invoke();
}

void MidiPlayer::PlayFromRescue() {
    ResetGame();
    lastIndex = std::max(lastIndex - 1, 0);
    if (lastIndex < static_cast<int>(drumList.size())) {
        startTime = drumList[lastIndex]->StartTime + NOTE_INTERVAL - Constants::GameModel::VISUAL_DELAY;
    }
    if (_source) _source->SetTime(startTime);
    Log::Info(Log::Cat("PlayFromRescue _source.time: ", _source ? _source->time() : startTime));
    StopAllRoutines();
    StartRoutine(PlayRoutine(true, lastIndex));
    OnSwitchPlayer.Invoke();
}

void MidiPlayer::AddPlayedSecondsToHours() const {
    // Whole seconds of song played; the player's statistics count them towards the Hours
    // achievements.
    const int seconds = static_cast<int>((_source ? _source->time() : startTime) - startTime);
    Log::Info(Log::Cat("seconds played: ", seconds));
    // A player's own song stays out of the game's statistics.
    if (seconds <= 0 || ownSong) return;
    if (PlayerGameState* record = PlayerGameState::Instance())
        record->AddAchievementsProgress(seconds, Achievement::Kind::Hours);
}

void MidiPlayer::GameOver() {
    StopAllRoutines();
    AddPlayedSecondsToHours();
    StartRoutine(FadeOut());
    if (NotesController* notes = Notes()) notes->Reset();
}

void MidiPlayer::FinishTrack() { StartRoutine(FinishTrackRoutine()); }

engine::Routine MidiPlayer::FinishTrackRoutine() {
    GameController* controller = GameController::Instance();
    controller->UnlockNextStage();
    AddPlayedSecondsToHours();
    StartRoutine(FadeOut());
    co_await engine::Seconds{2.0};
    controller->DisableGUI(false);
    if (NotesController* notes = Notes()) notes->Reset();
    controller->EndGame();
}

void MidiPlayer::Stop() {
    StopAllRoutines();
    i = 0;
    if (_source) _source->Stop();
    OnSwitchPlayer.Invoke();
}

void MidiPlayer::ResetGame() {
    if (NotesController* notes = Notes()) notes->Reset();
    if (ObjectPooler* pool = ObjectPooler::Pooler.Get()) pool->RecycleAll();
}

engine::Routine MidiPlayer::FadeIn(float delay) {
    if (delay > 0.0f) co_await engine::Seconds{delay};
    if (_source) _source->volume = 0.0f;
    float t = 0.0f;
    while (t < 2.0f) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime;
        if (_source) _source->volume = std::min(t, 2.0f) * 0.5f * AudioVolume();
    }
}

engine::Routine MidiPlayer::FadeOut() {
    float t = 2.0f;
    while (true) {
        t -= engine::Time::deltaTime;
        if (_source) _source->volume = std::max(t, 0.0f) * 0.5f * AudioVolume();
        if (t <= 0.0f) break;
        co_await engine::NextFrame{};
    }
    if (_source) _source->Stop();
    OnSwitchPlayer.Invoke();
}

void MidiPlayer::InitSimple(std::string_view sourceFileName, int lvl) {
    Log::Info(Log::Cat("InitSimple: ", sourceFileName));
    if (!_source) return;
    _source->clip = engine::AudioClip::Load(Log::Cat("Audio/Music/", GetInitString(sourceFileName, lvl)));
    _source->mute = false;
    _source->loop = true;
    _source->volume = AudioVolume();
}

void MidiPlayer::PlaySimple() {
    Log::Warning("PlaySimple");
    if (_source) _source->Play();
}

void MidiPlayer::StopSimple() {
    if (_source) _source->Stop();
}

void MidiPlayer::PauseSimple() {
    if (_source) _source->Pause();
}

void MidiPlayer::UnPauseSimple() {
    if (_source) _source->UnPause();
}
