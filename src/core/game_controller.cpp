// GameController: starting, pausing, resetting and ending stages, what follows the end of a stage,
// the achievements table and the crowd's boos.
//
// Index of this file:
//   1. Instance, state and the achievements table
//   2. Starting, pausing, resetting
//   3. The end of a stage: GameOver, FinishTrack, UnlockNextStage, EndGame and its three modes
//   4. The level scene's popups
//   5. Sounds: boos, the click, muting a source
#include "src/core/game_controller.h"

#include <algorithm>

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "src/ads/rewarded_ads.h"
#include "src/audio/audio_manager.h"
#include "src/audio/audio_source_pool.h"
#include "src/chart/midi_player.h"
#include "src/chart/notes_controller.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/game_manager.h"
#include "src/core/stage_bookkeeping.h"
#include "src/core/stage_chooser_view.h"
#include "src/core/stage_summary_view.h"
#include "src/persistence/game_platform.h"
#include "src/persistence/game_services_constants.h"
#include "src/scoring/bonuses_controller.h"
#include "src/scoring/score_controller.h"

using engine::Log;
using Kind = Achievement::Kind;

namespace {

template <size_t N>
std::vector<Achievement> Group(const std::array<const char*, N>& ids, const std::array<int, N>& thresholds, Kind kind) {
    const std::vector<int> table(thresholds.begin(), thresholds.end());
    std::vector<Achievement> group;
    group.reserve(N);
    for (const char* id : ids) group.emplace_back(id, table, kind);
    return group;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// 1. Instance, state and the achievements table
// ---------------------------------------------------------------------------------------------

GameController* GameController::Instance() {
    GameManager* manager = GameManager::Instance();
    return manager ? manager->gameController : nullptr;
}

LevelsDifficulty GameController::CurrentDifficulty() { return ApplicationStateView::LiveDifficulty(); }

MidiPlayer* GameController::midiPlayer() const { return GameManager::Instance()->midiPlayer; }

SaveGame& GameController::saveGame() const { return GameManager::Instance()->saveGame; }

void GameController::StopPoolSources() const {
    if (AudioSourcePool* pool = GameManager::Instance()->audioSourcePool) pool->StopAllAudioSources();
}

void GameController::RecordAnalytics(std::string_view eventName) const {
    engine::platform::PlatformServices::Analytics().RecordEvent(eventName, "level", currentLvl);
}

void GameController::SetCurrentLvl(int level) {
    currentLvl = level;
    OnLevelChange.Invoke();
}

void GameController::SetLevelDifficulty(LevelsDifficulty difficulty) {
    levelDifficulty = difficulty;
    OnDifficultyChange.Invoke();
}

void GameController::SetCurrentStage(int stage) {
    currentStage = stage;
    OnStageChange.Invoke();
}

EndGameStates GameController::EndGameState() const {
    return ScoreController::current.IsLost() ? EndGameStates::LOOSE : EndGameStates::WIN;
}

bool GameController::IsGameFinish() const {
    return currentLvl == Constants::GameModel::LEVEL_COUNT && currentStage == Constants::GameModel::STAGE_COUNT &&
           EndGameState() == EndGameStates::WIN;
}

std::vector<Achievement>* GameController::AchievementGroup(int index) {
    AchievementsTable& table = Achievements();
    if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<size_t>(index)];
}

GameController::AchievementsTable& GameController::Achievements() {
    if (achievements) return *achievements;
    using C = GameServicesConstants;
    using A = Constants::Achievements;
    achievements = AchievementsTable{
        Group<5>({C::achievement_drum_maniac, C::achievement_drum_savage, C::achievement_drum_lunatic,
                  C::achievement_drum_commander, C::achievement_drumzilla},
                 A::COMPLETE_HOURS, Kind::Hours),
        Group<5>({C::achievement_party_boy, C::achievement_party_captain, C::achievement_party_boss,
                  C::achievement_party_king, C::achievement_party_caesar},
                 A::POINTS_COLLECTOR, Kind::Points),
        Group<5>({C::achievement_kettaro_rascal, C::achievement_kettaro_freak, C::achievement_kettaro_mutant,
                  C::achievement_kettaro_beast, C::achievement_kettaro_outlaw},
                 A::COMPLETE_LVLS, Kind::Levels),
        Group<3>({C::achievement_little_noise_machine, C::achievement_noise_hooligan, C::achievement_master_of_noise},
                 A::FAILED_STAGES, Kind::FailedStages),
        Group<3>({C::achievement_clown, C::achievement_senior_clown, C::achievement_veteran_clown}, A::MISS_COMBO,
                 Kind::MissCombo),
    };
    return *achievements;
}

// ---------------------------------------------------------------------------------------------
// 2. Starting, pausing, resetting
// ---------------------------------------------------------------------------------------------

void GameController::StartGame() {
    Log::Debug("StartGame()");
    Log::Debug(Log::Cat("currentLvl: ", RunningStageNumber()));
    RecordAnalytics("gameStart");
    stageFinishing = false;
    midiPlayer()->ResetGame();
    ScoreController::ResetAll();
    // A won bonus is applied at every start of the stage.
    BonusesController::SetBonus();
    // No boos in the stage's first BOO_SOUND_INTERVAL seconds.
    lastBooSoundPlay = engine::AudioSettings::dspTime();
    if (gameMode != GameModes::FreePlay && !midiPlayer()->HasNotesForStage(currentStage)) {
        RefuseUnplayableStage();
        return;
    }
    if (currentStage == 1 || currentStage == 5) {
        midiPlayer()->Play();
    } else {
        midiPlayer()->PlayFromMarker();
    }
}

void GameController::PauseGame() {
    Log::Debug("PauseGame()");
    engine::Time::timeScale = 0.0f;
    midiPlayer()->Pause();
    isGamePaused = true;
    // Silences the note sounds already scheduled; the notes schedule them again on resume.
    StopPoolSources();
}

void GameController::UnPauseGame() {
    Log::Debug("UnPauseGame()");
    engine::Time::timeScale = 1.0f;
    midiPlayer()->UnPause();
    isGamePaused = false;
}

void GameController::PauseGameSimple() {
    engine::Time::timeScale = 0.0f;
    midiPlayer()->PauseSimple();
    isGamePaused = true;
    StopPoolSources();
}

void GameController::UnPauseGameSimple() {
    engine::Time::timeScale = 1.0f;
    midiPlayer()->UnPauseSimple();
    isGamePaused = false;
}

void GameController::ResetGame() {
    Log::Debug("ResetGame()");
    if (isGamePaused) {
        engine::Time::timeScale = 1.0f;
        isGamePaused = false;
    }
    stageFinishing = false;
    ScoreController::ResetAll();
    MidiPlayer* player = midiPlayer();
    player->ResetGame();
    BonusesController::SetBonus();
    if (player->IsPause()) player->UnPause();
    player->Stop();
}

// ---------------------------------------------------------------------------------------------
// 3. The end of a stage
// ---------------------------------------------------------------------------------------------

void GameController::GameOver() {
    Log::Debug(Log::Cat("currentLvl: ", RunningStageNumber()));
    RecordAnalytics("gameOver");
    EventsLog::GameOver();
    midiPlayer()->GameOver();
    DisableGUI(false);
    EndGame();
}

void GameController::NotesLeftPlay(std::span<const LeftPlay> left) {
    const bool lost = std::any_of(left.begin(), left.end(), [](const LeftPlay& note) { return note.lostStage; });
    if (lost) GameOver();
}

void GameController::FinishTrack() {
    stageFinishing = true;
    EventsLog::Finish();
    DisableGUI(true);
    midiPlayer()->FinishTrack();
}

void GameController::UnlockNextStage() {
    // Stage 5 has no next stage. Only the last unlocked stage opens the next one: replaying an
    // earlier stage unlocks nothing. Demo stages count too.
    if (currentStage >= Constants::GameModel::STAGE_COUNT || OwnSongRecords()) return;
    SaveGame& save = saveGame();
    if (save.GetLastUnlockedStage(currentLvl) != currentStage) return;
    save.UnlockNextStage(currentLvl);
    GameManager::Instance()->SaveGameProgress();
}

void GameController::EndGame() {
    Log::Debug("EndGame()");
    StopPoolSources();
    switch (gameMode) {
        case GameModes::FreePlay:
            if (midiPlayer()->IsPlaying()) midiPlayer()->StartRoutine(midiPlayer()->FadeOut());
            break;
        case GameModes::Demo: EndGameDemo(); break;
        case GameModes::Career: EndGameCarrer(); break;
    }
    OnGameEnded.Invoke();
}

void GameController::EndGameCarrer() {
    if (OwnSong::Records* records = OwnSongRecords()) {
        EndGameOwnSong(*records);
        return;
    }
    GameManager* manager = GameManager::Instance();
    const EndGameStates state = EndGameState();
    if (state == EndGameStates::WIN) {
        RecordAnalytics("gameWin");
        ScoreController::SetBonuses();
    }
    const StageBookkeeping::StageResult result{currentLvl, currentStage, state, ScoreController::score,
                                               ScoreController::currentStageObject};
    const StageBookkeeping::Outcome outcome =
        StageBookkeeping::Settle(manager->saveGame, manager->playerGameState, result);
    if (outcome.failed) {
        if (RewardedAds::isRewardedAdReady() && AskAboutRescue()) return;
        ShowEndGamePopup();
        return;
    }
    // Posted whether or not a player is signed in; the service refuses it then.
    GamePlatform::ReportScore(outcome.mainScore);
    manager->SaveGameProgress();
    ShowEndGamePopup();
}

void GameController::EndGameOwnSong(OwnSong::Records& records) {
    // The stage plays as a career stage does (rescue, bonuses, summary), but its result is the
    // song's own: no save game, no unlocks, no achievements, no leaderboard.
    if (EndGameState() == EndGameStates::LOOSE) {
        if (RewardedAds::isRewardedAdReady() && AskAboutRescue()) return;
        ShowEndGamePopup();
        return;
    }
    ScoreController::SetBonuses();
    records.StageWon(currentStage, ScoreController::currentStageObject);
    ShowEndGamePopup();
}

OwnSong::Records* GameController::OwnSongRecords() const {
    // A song handed over without a keeper of results keeps none, and still stays out of the
    // game's own records.
    struct KeepsNothing : OwnSong::Records {
        int HighScore(int) const override { return 0; }
        int Stars(int) const override { return 0; }
        void StageWon(int, const StageObject&) override {}
    };
    static KeepsNothing nothing;
    MidiPlayer* player = midiPlayer();
    if (!player || !player->ownSong) return nullptr;
    return player->ownSong->records ? player->ownSong->records.get() : &nothing;
}

void GameController::EndGameDemo() {
    gameMode = GameModes::Career;
    if (StageSummaryView* popup = FindEndGamePopup()) {
        popup->BackToStages(false);
        return;
    }
    // Without the popup (a bare level scene) the stage is still cleared for the next start.
    ResetGame();
}

void GameController::RefuseUnplayableStage() {
    Log::Error(Log::Cat("StartGame: level ", currentLvl, " has no notes to play in stage ", currentStage,
                        " (its chart is unreadable or empty); back to the stage choice"));
    // A demo returns to career play, as at its end.
    gameMode = GameModes::Career;
    StartRoutine(ShowUnplayableStage());
    OnGameEnded.Invoke();
}

engine::Routine GameController::ShowUnplayableStage() {
    // The stage chooser closes itself right after asking for the start; the message opens it again
    // once that has happened.
    co_await engine::NextFrame{};
    StageChooserView* chooser = FindChoosePausePopup();
    if (!chooser) {
        Log::Warning("ShowUnplayableStage: no stage chooser in this scene");
        co_return;
    }
    chooser->ShowMessageOverStages(UNPLAYABLE_STAGE_TEXT);
}

// ---------------------------------------------------------------------------------------------
// 4. The level scene's popups
// ---------------------------------------------------------------------------------------------

namespace {
// The first component of the scene that implements `View`, kept in `cached` while it lives.
template <class View>
View* FindView(engine::Ref<engine::Component>& cached) {
    if (!cached) cached = dynamic_cast<engine::Component*>(engine::FindObjectOfType<View>());
    return dynamic_cast<View*>(cached.Get());
}
}  // namespace

StageSummaryView* GameController::FindEndGamePopup() { return FindView<StageSummaryView>(endGamePopup); }

StageChooserView* GameController::FindChoosePausePopup() { return FindView<StageChooserView>(choosePausePopup); }

bool GameController::AskAboutRescue() {
    StageChooserView* chooser = FindChoosePausePopup();
    if (!chooser) {
        Log::Warning("AskAboutRescue: no stage chooser in this scene to offer the rescue; the stage ends");
        return false;
    }
    Log::Debug("AskAboutRescue()");
    chooser->AskAboutRescue();
    return true;
}

void GameController::ShowEndGamePopup() {
    MidiPlayer* player = midiPlayer();
    if (player->IsPlaying()) player->Stop();
    // After a won stage with a new best this is already the new best.
    OwnSong::Records* own = OwnSongRecords();
    const int highScore = own ? own->HighScore(currentStage) : saveGame().GetHighScore(currentLvl, currentStage);
    Log::Debug(Log::Cat("ShowEndGamePopup(score: ", ScoreController::score, ", highScore: ", highScore, ")"));
    StageSummaryView* popup = FindEndGamePopup();
    if (!popup) {
        Log::Warning("ShowEndGamePopup: no end-of-stage popup in this scene");
        return;
    }
    popup->Show(ScoreController::score, highScore, ScoreController::currentStageObject);
}

void GameController::DisableGUI(bool disabled) {
    // The pause button of the level scene; scenes without a stage chooser have none.
    if (StageChooserView* chooser = FindChoosePausePopup()) chooser->DisablePauseButton(disabled);
}

// ---------------------------------------------------------------------------------------------
// 5. Sounds
// ---------------------------------------------------------------------------------------------

void GameController::PlayBooSound() {
    // Timed on the DSP clock, which runs on through a pause; StartGame restarts the wait.
    const double now = engine::AudioSettings::dspTime();
    if (now - lastBooSoundPlay <= Constants::GameModel::BOO_SOUND_INTERVAL) return;
    lastBooSoundPlay = now;
    if (booSounds.empty()) return;
    const auto& clip = booSounds[engine::Random::Range(0, static_cast<int>(booSounds.size()))];
    AudioManager::Instance()->GetAudioSource(AudioSourceNames::Effects)->PlayOneShot(clip);
}

void GameController::PlayButtonSound() {
    if (!buttonClickSound) return;
    AudioManager::Instance()->GetAudioSource(AudioSourceNames::Effects)->PlayOneShot(buttonClickSound);
}

void GameController::MuteAudioSource(engine::AudioSource* audioSource) {
    if (!audioSource) return;
    StartRoutine(MuteRoutine(audioSource));
}

engine::Routine GameController::MuteRoutine(engine::Ref<engine::AudioSource> audioSource) {
    float tmpVolume = 1.0f;
    while (true) {
        tmpVolume -= engine::Time::deltaTime * 20.0f;
        Log::Debug(Log::Cat("tmpVolume: ", tmpVolume));
        engine::AudioSource* source = audioSource.Get();
        if (!source) co_return;  // gone with its scene
        if (tmpVolume <= 0.0f) {
            source->volume = 0.0f;
            co_return;
        }
        source->volume = tmpVolume;
        co_await engine::NextFrame{};
    }
}
