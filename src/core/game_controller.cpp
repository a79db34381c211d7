// GameController: starting, pausing, resetting and ending stages, and the crowd's boos.
#include "src/core/game_controller.h"

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "src/audio/audio_manager.h"
#include "src/audio/audio_source_pool.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/game_manager.h"
#include "src/scoring/score_controller.h"

using engine::Log;

GameController* GameController::Instance() { return GameManager::Instance()->gameController; }

LevelsDifficulty GameController::CurrentDifficulty() {
    GameManager* manager = GameManager::LiveInstance();
    if (!manager || !manager->gameController) return LevelsDifficulty::NORMAL;
    return manager->gameController->LevelDifficulty();
}

MidiPlayer* GameController::midiPlayer() const { return GameManager::Instance()->midiPlayer; }

void GameController::StopPoolSources() const {
    if (AudioSourcePool* pool = GameManager::Instance()->audioSourcePool) pool->StopAllAudioSources();
}

void GameController::SetCurrentLvl(int level) {
    currentLvl = level;
    OnLevelChange.Invoke();
}

void GameController::SetCurrentStage(int stage) {
    currentStage = stage;
    OnStageChange.Invoke();
}

EndGameStates GameController::EndGameState() const {
    const int limit = Constants::GameModel::GetDiffMisses() + ScoreController::bonusMisses;
    return ScoreController::misses >= limit ? EndGameStates::LOOSE : EndGameStates::WIN;
}

void GameController::StartGame() {
    Log::Info("StartGame()");
    Log::Info(Log::Cat("currentLvl: ", RunningStageNumber()));
    midiPlayer()->ResetGame();
    ScoreController::ResetAll();
    // No boos in the stage's first BOO_SOUND_INTERVAL seconds.
    lastBooSoundPlay = engine::AudioSettings::dspTime();
    if (currentStage == 1 || currentStage == 5) {
        midiPlayer()->Play();
    } else {
        midiPlayer()->PlayFromMarker();
    }
}

void GameController::PauseGame() {
    Log::Info("PauseGame()");
    engine::Time::timeScale = 0.0f;
    midiPlayer()->Pause();
    isGamePaused = true;
    // Silences the note sounds already scheduled; the notes schedule them again on resume.
    StopPoolSources();
}

void GameController::UnPauseGame() {
    Log::Info("UnPauseGame()");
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
    Log::Info("ResetGame()");
    if (isGamePaused) {
        engine::Time::timeScale = 1.0f;
        isGamePaused = false;
    }
    ScoreController::ResetAll();
    MidiPlayer* player = midiPlayer();
    player->ResetGame();
    if (player->IsPause()) player->UnPause();
    player->Stop();
}

void GameController::GameOver() {
    Log::Info(Log::Cat("currentLvl: ", RunningStageNumber()));
    EventsLog::GameOver();
    midiPlayer()->GameOver();
    DisableGUI(false);
    EndGame();
}

void GameController::FinishTrack() {
    EventsLog::Finish();
    DisableGUI(true);
    midiPlayer()->FinishTrack();
}

void GameController::UnlockNextStage() {
    // Stage 5 has no next stage; the stages of a level unlock in the save game.
    if (currentStage >= Constants::GameModel::STAGE_COUNT) return;
}

void GameController::EndGame() {
    Log::Info("EndGame()");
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

void GameController::EndGameCarrer() { ShowEndGamePopup(); }

void GameController::EndGameDemo() {
    gameMode = GameModes::Career;
    // Back to the stage choice: the stage is cleared for the next start.
    ResetGame();
}

void GameController::ShowEndGamePopup() {
    if (midiPlayer()->IsPlaying()) midiPlayer()->Stop();
}

void GameController::DisableGUI(bool disabled) {
    // The pause button of the level scene follows this flag.
    (void)disabled;
}

void GameController::PlayBooSound() {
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
