// GameController: what every scene needs to know about play (mode, difficulty, level, stage, the
// pause and auto-player flags) and the stage's life: start, pause, resume, reset, end. At the end it
// picks the next step (rescue offer or end-of-stage popup) and has the bookkeeping done: best
// results, unlocks, achievements, leaderboard. Boos, the menu click and the achievements table live
// here too. Being on the application-state object it outlasts scenes, so the popups of a level
// scene are found on first need and found again once that scene has gone.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "src/chart/own_song.h"
#include "src/core/game_modes.h"
#include "src/core/levels_difficulty.h"
#include "src/core/stage_play_view.h"
#include "src/persistence/achievement.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
struct LeftPlay;
class MidiPlayer;
class SaveGame;
class StageChooserView;
class StageSummaryView;

enum class EndGameStates { WIN = 0, LOOSE = 1 };

class GameController : public engine::Component, public StagePlayView {
public:
    using ControllerEvent = engine::Event<>;
    // One group per achievement kind: Hours, Points, Levels, FailedStages, MissCombo.
    using AchievementsTable = std::array<std::vector<Achievement>, 5>;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        ControllerEvent OnStageChange;
        ControllerEvent OnLevelChange;
        ControllerEvent OnDifficultyChange;
        engine::Event<> OnGameEnded;
    };
    static inline ControllerEvent& OnStageChange = engine::Context<State>().OnStageChange;
    static inline ControllerEvent& OnLevelChange = engine::Context<State>().OnLevelChange;
    // Raised after the difficulty has been written; what shows per-difficulty progress reads it again.
    static inline ControllerEvent& OnDifficultyChange = engine::Context<State>().OnDifficultyChange;
    // Raised once EndGame has decided what follows a stage; the command-line start ends a headless
    // run on it.
    static inline engine::Event<>& OnGameEnded = engine::Context<State>().OnGameEnded;

    GameModes gameMode = GameModes::Career;
    LevelsDifficulty levelDifficulty = LevelsDifficulty::NORMAL;
    int currentLvl = 1;
    int currentStage = 1;
    bool isGamePaused = false;
    bool ActiveAutoPlayer = false;
    std::shared_ptr<engine::AudioClip> buttonClickSound;
    std::vector<std::shared_ptr<engine::AudioClip>> booSounds;
    double lastBooSoundPlay = 0.0;

    // The controller of the application-state object (created on first use); null only when that
    // object cannot be made.
    static GameController* Instance();
    // The difficulty of the live controller; NORMAL while there is none yet.
    static LevelsDifficulty CurrentDifficulty();

    GameModes GameMode() const override { return gameMode; }
    void SetGameMode(GameModes mode) { gameMode = mode; }
    LevelsDifficulty LevelDifficulty() const override { return levelDifficulty; }
    void SetLevelDifficulty(LevelsDifficulty difficulty);
    int CurrentLvl() const override { return currentLvl; }
    void SetCurrentLvl(int level);
    int CurrentStage() const override { return currentStage; }
    void SetCurrentStage(int stage);
    bool IsGamePaused() const { return isGamePaused; }
    // From the last note's recycling until the next start or reset: the stage's outcome is being
    // settled, so taps on the pads only sound.
    bool IsStageFinishing() const { return stageFinishing; }
    // LOOSE once the misses reach the limit of the difficulty plus the bonus misses.
    EndGameStates EndGameState() const;
    // The last stage of the last level has been won: the whole game is completed.
    bool IsGameFinish() const;

    // Built on first read, from the service ids and the threshold tables.
    AchievementsTable& Achievements();

    void StartGame();
    void PauseGame();
    void UnPauseGame();
    void PauseGameSimple();
    void UnPauseGameSimple();
    void ResetGame();
    void GameOver() override;
    // The notes that left play in one update of the notes controller: a miss among them that
    // reached the misses limit loses the stage, decided here once the update has finished.
    void NotesLeftPlay(std::span<const LeftPlay> left) override;
    void FinishTrack() override;
    void UnlockNextStage() override;
    void EndGame() override;
    void ShowEndGamePopup();
    void DisableGUI(bool disabled) override;
    void PlayBooSound();
    void PlayButtonSound();
    // What the player reads when a stage has no notes to play.
    static constexpr const char* UNPLAYABLE_STAGE_TEXT = "The notes of this song could not be read. Try another stage.";
    // Fades one source to silence in about 0.05 s.
    void MuteAudioSource(engine::AudioSource* audioSource);

    // Where the results go while a song of the player's own is played (nothing of it goes into
    // the game's records); null for the game's songs.
    OwnSong::Records* OwnSongRecords() const;
    bool PlaysOwnSong() const override { return OwnSongRecords() != nullptr; }
    void SetActiveAutoPlayer(bool value) override { ActiveAutoPlayer = value; }
    std::vector<Achievement>* AchievementGroup(int index) override;

    // Running stage number, 1 to 25, as the diagnostics print it.
    int RunningStageNumber() const { return currentStage + 5 * currentLvl - 5; }

private:
    void EndGameCarrer();
    void EndGameDemo();
    void EndGameOwnSong(OwnSong::Records& records);
    // The stage has no notes to play (the chart was unreadable or empty): the attempt ends with a
    // message over the stage choice instead of a song that never finishes.
    void RefuseUnplayableStage();
    engine::Routine ShowUnplayableStage();
    engine::Routine MuteRoutine(engine::Ref<engine::AudioSource> audioSource);

    MidiPlayer* midiPlayer() const;
    SaveGame& saveGame() const;
    void StopPoolSources() const;
    void RecordAnalytics(std::string_view eventName) const;
    // The level scene's popups; null where the scene has none.
    StageSummaryView* FindEndGamePopup();
    StageChooserView* FindChoosePausePopup();
    // Asks the stage chooser to offer the rescue; false when it cannot.
    bool AskAboutRescue();

    std::optional<AchievementsTable> achievements;
    bool stageFinishing = false;
    // Held as components so that a popup gone with its scene reads as none.
    engine::Ref<engine::Component> endGamePopup;
    engine::Ref<engine::Component> choosePausePopup;
};
