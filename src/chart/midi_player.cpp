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
#include "src/audio/audio_manager.h"
#include "src/chart/notes_controller.h"
#include "src/chart/object_pooler.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/application_state_view.h"
#include "src/persistence/settings.h"
#include "src/chart/note_kit.h"
#include "src/persistence/player_game_state.h"

using engine::Log;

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
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
    const int level = controller->CurrentLvl();
    strings = GetInitStrings(Constants::SongNames::OfLevel(level), level);
    Init(strings[0], strings[1], strings[2]);
}

void MidiPlayer::InitLevels(std::shared_ptr<engine::AudioClip> levelSong) {
    if (!ownSong && !IsChartLoaded() && _source) {
        _source->clip = std::move(levelSong);
        _source->mute = false;
        _source->volume = AudioVolume();
        RouteToMusicGroup();
    }
    InitLevels();
}

void MidiPlayer::Init(std::string_view midiFileName, std::string_view sourceFileName,
                      std::string_view supportSourceFileName) {
    if (IsChartLoaded()) return;
    FindSceneObjects();
    Log::Debug(Log::Cat("Init: ", sourceFileName, " support: ", supportSourceFileName));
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
        RouteToMusicGroup();
    }
    const bool hard = IsHard(ApplicationStateView::LiveDifficulty());
    LoadChart(ownSong->charts[hard ? 1 : 0], ownSong->name);
    initNotesQueue();
}

void MidiPlayer::FindSceneObjects() {
    // The player outlives the scenes: the pads and the notes controller are looked up again once
    // the scene that held them is gone.
    if (!drumsGui) drumsGui = engine::FindObjectOfType<NoteKit>();
    if (!notesController) notesController = engine::FindObjectOfType<NotesController>();
}

bool MidiPlayer::LoadChart(std::span<const uint8_t> bytes, std::string_view name) {
    loadedChart = ChartBuilder::Read(bytes, sampleRate, name);
    return loadedChart.has_value();
}

std::array<std::string, 3> MidiPlayer::GetInitStrings(std::string_view lvlname, int lvl) const {
    return ChartBuilder::ResourceNames(lvlname, lvl, ApplicationStateView::LiveDifficulty());
}

std::string MidiPlayer::GetInitString(std::string_view lvlname, int lvl) {
    return ChartBuilder::MusicClipName(lvlname, lvl);
}

void MidiPlayer::initNotesQueue() { initNotesQueue(&ChartBuilder::PairNotes); }

void MidiPlayer::initNotesQueue(Pairing pairing) {
    Log::Debug("getNotesQueue()");
    TakeChart(loadedChart ? ChartBuilder::Build(*loadedChart, sampleRate, pairing) : ChartBuilder::Chart{});
    StopAllRoutines();
}

void MidiPlayer::TakeChart(ChartBuilder::Chart chart) {
    drumList = std::move(chart.entries);
    stageMarkers = std::move(chart.stageMarkers);
    activeDrumsList = chart.activeDrums;
    counter = static_cast<int>(drumList.size());
    FindSceneObjects();
}

std::shared_ptr<Drum> MidiPlayer::GetDrum(int keyNote, float startTime, float endTime) {
    // One entry added to the list, as the builder makes it.
    std::shared_ptr<Drum> entry =
        ChartBuilder::AddEntry(drumList, stageMarkers, activeDrumsList, keyNote, startTime, endTime);
    counter = static_cast<int>(drumList.size());
    FindSceneObjects();
    return entry;
}

float MidiPlayer::getTimeFromDeltaTime(int64_t deltaTime) const { return ChartBuilder::SecondsOf(deltaTime, sampleRate); }

bool MidiPlayer::HasNotesForStage(int stage) const {
    const int entryCount = static_cast<int>(drumList.size());
    const int markerCount = static_cast<int>(stageMarkers.size());
    if (markerCount < 2 || entryCount == 0) return false;
    const int first = stageMarkers[std::clamp(stage - 1, 0, markerCount - 1)];
    const int endBound = (stage == 4 || stage == 5) ? entryCount : stageMarkers[std::clamp(stage, 0, markerCount - 1)];
    // Released are the entries before endBound - 1; markers among them show nothing.
    for (int k = std::max(first, 0); k < std::min(endBound - 1, entryCount); ++k) {
        if (!drumList[k]->IsStageMarker()) return true;
    }
    return false;
}


// ---------------------------------------------------------------------------------------------
// 2. Playback half
// ---------------------------------------------------------------------------------------------

bool MidiPlayer::IsPlaying() const { return _source && _source->isPlaying(); }

float MidiPlayer::AudioVolume() const {
    return ApplicationStateView::Instance()->SettingsRecord().GetFloatValue(SettingsValuesNames::AudioVolume);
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
    // The output's own latency; the device settings add the player's calibration when they hear
    // of the start.
    if (NotesController* notes = Notes()) notes->timing = StageTiming::ForOutput();
    OnStageStart.Invoke();
    StartRoutine(PlayRoutine(false, 0));
    OnSwitchPlayer.Invoke();
}

float MidiPlayer::GetSourceTime() const {
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
    const auto* markers =
        ownSong ? &ownSong->markers : Constants::LevelsParameters::MarkersOfLevel(controller->CurrentLvl());
    const int entry = controller->CurrentStage() - 2;
    if (!markers || entry < 0 || entry >= static_cast<int>(markers->size())) return 0.0f;
    return (*markers)[entry] + NOTE_INTERVAL;
}

engine::Routine MidiPlayer::PlayRoutine(bool fromLoad, int loadIndex) {
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
    const int stage = controller->CurrentStage();
    const int entryCount = static_cast<int>(drumList.size());
    if (stageMarkers.size() < 2 || entryCount == 0) {
        Log::Error("PlayRoutine: no chart is loaded; nothing to play");
        co_return;
    }

    i = fromLoad ? loadIndex : stageMarkers[std::clamp(stage - 1, 0, static_cast<int>(stageMarkers.size()) - 1)];

    // A resume finds the song at the paused position P, away from startTime S: the clock then runs
    // from P at once (timeShift absorbs the start delay) and the song continues from P right now.
    const float position = _source ? static_cast<float>(_source->time()) : startTime;
    // Equal within the song's own resolution, one audio frame, or single-precision rounding.
    const float tolerance = std::max(1.0f / static_cast<float>(sampleRate), std::fabs(startTime) * 1e-6f);
    const double now = engine::AudioSettings::dspTime();
    const bool resumeInPlace = clock.Begin(now, position, tolerance);
    if (resumeInPlace) Log::Debug(Log::Cat("timeShift: ", clock.timeShift));
    if (_source) {
        if (resumeInPlace && clock.timeShift > 0.0) {
            _source->UnPause();
            EventsLog::SongStart(EventsLog::FrameOf(now), position);
        } else {
            _source->PlayScheduled(initTime);
            EventsLog::SongStart(EventsLog::FrameOf(initTime), position);
        }
    }

    Log::Debug(Log::Cat("fade i = ", i));
    StartRoutine(FadeIn(fromLoad ? 0.0f : 1.0f));

    const int endBound = (stage == 4 || stage == 5)
                             ? entryCount
                             : stageMarkers[std::clamp(stage, 0, static_cast<int>(stageMarkers.size()) - 1)];
    const int drumMaxIndex = endBound - 1;
    if (endBound - 2 >= 0 && endBound - 2 < entryCount) drumList[endBound - 2]->isLastNote = true;

    while (true) {
        PlayRoutineFrame(drumMaxIndex);
        co_await engine::NextFrame{};
    }
}

void MidiPlayer::PlayRoutineFrame(int drumMaxIndex) {
    lastIndex = i;
    clock.Advance(engine::AudioSettings::dspTime(), engine::Time::deltaTime);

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
    if (!notes) return;
    const std::span<const LeftPlay> left = notes->UpdateNotes(tmpTime, tmpVisualTime);
    // May end the stage, which stops this routine: nothing of this frame may follow it.
    if (!left.empty()) ApplicationStateView::CurrentPlay()->NotesLeftPlay(left);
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
    Log::Debug(Log::Cat("PlayFromRescue _source.time: ", _source ? _source->time() : startTime));
    StopAllRoutines();
    StartRoutine(PlayRoutine(true, lastIndex));
    OnSwitchPlayer.Invoke();
}

void MidiPlayer::AddPlayedSecondsToHours() const {
    // Whole seconds of song played; the player's statistics count them towards the Hours
    // achievements.
    const int seconds = static_cast<int>((_source ? _source->time() : startTime) - startTime);
    Log::Debug(Log::Cat("seconds played: ", seconds));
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
    StagePlayView* controller = ApplicationStateView::CurrentPlay();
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
    Log::Debug(Log::Cat("InitSimple: ", sourceFileName));
    if (!_source) return;
    _source->clip = engine::AudioClip::Load(Log::Cat("Audio/Music/", GetInitString(sourceFileName, lvl)));
    _source->mute = false;
    _source->loop = true;
    _source->volume = AudioVolume();
    RouteToMusicGroup();
}

void MidiPlayer::RouteToMusicGroup() {
    // The music slider sets the Music group's level in decibels, as it does for the menu music; the
    // song's own volume (the fades) rides on top of it.
    if (AudioManager* audio = AudioManager::Instance(); audio && _source)
        _source->outputAudioMixerGroup = audio->GetAudioMixerGroup(AudioMixerGroupsNames::Music);
}

void MidiPlayer::PlaySimple() {
    Log::Debug("PlaySimple");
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
