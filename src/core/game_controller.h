// GameController: the state of play every scene needs (mode, difficulty, level, stage, pause and
// auto-player flags) and the operations that start, pause, resume, reset and end a stage. It lives
// on the application-state object, so it survives scene changes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class AudioClip;
}
class MidiPlayer;

enum class GameModes { Career = 0, FreePlay = 1, Demo = 2 };
enum class LevelsDifficulty { NORMAL = 0, HARD = 1 };
enum class EndGameStates { WIN = 0, LOOSE = 1 };

class GameController : public engine::Component {
public:
    static inline engine::Event<> OnStageChange;
    static inline engine::Event<> OnLevelChange;
    // Raised once EndGame has decided what follows a stage; the command-line start ends a headless
    // run on it.
    static inline engine::Event<> OnGameEnded;

    GameModes gameMode = GameModes::Career;
    LevelsDifficulty levelDifficulty = LevelsDifficulty::NORMAL;
    int currentLvl = 1;
    int currentStage = 1;
    bool isGamePaused = false;
    bool ActiveAutoPlayer = false;
    std::shared_ptr<engine::AudioClip> buttonClickSound;
    std::vector<std::shared_ptr<engine::AudioClip>> booSounds;
    double lastBooSoundPlay = 0.0;

    // The controller of the application-state object (created on first use).
    static GameController* Instance();
    // The difficulty of the live controller; NORMAL while there is none yet.
    static LevelsDifficulty CurrentDifficulty();

    GameModes GameMode() const { return gameMode; }
    void SetGameMode(GameModes mode) { gameMode = mode; }
    LevelsDifficulty LevelDifficulty() const { return levelDifficulty; }
    void SetLevelDifficulty(LevelsDifficulty difficulty) { levelDifficulty = difficulty; }
    int CurrentLvl() const { return currentLvl; }
    void SetCurrentLvl(int level);
    int CurrentStage() const { return currentStage; }
    void SetCurrentStage(int stage);
    bool IsGamePaused() const { return isGamePaused; }
    EndGameStates EndGameState() const;

    void StartGame();
    void PauseGame();
    void UnPauseGame();
    void PauseGameSimple();
    void UnPauseGameSimple();
    void ResetGame();
    void GameOver();
    void FinishTrack();
    void UnlockNextStage();
    void EndGame();
    void ShowEndGamePopup();
    void DisableGUI(bool disabled);
    void PlayBooSound();
    void PlayButtonSound();

    // Running stage number, 1 to 25, as the diagnostics print it.
    int RunningStageNumber() const { return currentStage + 5 * currentLvl - 5; }

private:
    void EndGameCarrer();
    void EndGameDemo();
    MidiPlayer* midiPlayer() const;
    void StopPoolSources() const;
};
