// CommandLineStart: starting a stage straight from the command line
//   --level L --stage S --difficulty normal|hard --mode career|demo|freeplay [--events FILE.jsonl]
//   [--autoplay perfect|good|idle] [--song NAME]
// opens the level's scene and starts the stage the way the stage chooser does (reset, the stage
// set, OnGamePlay, StartGame); a demo plays itself. In a headless run the program ends when the
// stage has ended, and a summary line is printed. Free play opens the level's song as the song
// chooser's play button does; a headless run ends once the song has played through.
// --stage and --difficulty say which stage of what: without --level or --song they are refused.
#pragma once

#include <optional>
#include <string>

#include "engine/core/options.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "src/core/game_controller.h"

class CommandLineStart : public engine::Component {
public:
    struct Request {
        int level = 1;
        int stage = 1;
        LevelsDifficulty difficulty = LevelsDifficulty::NORMAL;
        GameModes mode = GameModes::Career;
        std::string song;  // --song: one of the player's own songs, by folder name or title
    };

    static void DefineOptions(engine::Options& options);
    // Reads the options; nothing when --level is absent, an error line and nothing when a value is wrong.
    static std::optional<Request> Parse(const engine::Options& options, std::string& error);
    // Options that mean nothing on their own (--stage without --level or --song): what to say,
    // or nothing when the command line is fine. Checked before anything runs.
    static std::optional<std::string> Refused(const engine::Options& options);
    // Called once the first scene load has been asked for: opens the events log and, when a stage
    // was asked for, loads its level.
    static void Begin(const engine::Options& options);
    // The one line printed at the end of a headless run that started a stage.
    static std::string SummaryLine();
    static void PrintSummary();

    Request request;
    bool ended = false;
    std::string endedBy = "none";

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(engine::Scene& scene);
    engine::Routine StartStage();
    engine::Routine StartDemo();
    void OnGameEnded();
    void StartFreePlay();
    void Update() override;
    // The stage asked for cannot start: the run fails (and a headless one ends).
    static void NoStage(const std::string& why);

    static inline engine::Ref<CommandLineStart> current;
    engine::Subscription sceneLoaded;
    engine::Subscription gameEnded;
    bool started = false;
    bool freePlaying = false;
    double lastSongTime = 0.0;
};
