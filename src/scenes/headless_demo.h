// HeadlessDemo: what the program does when it opens a level scene as its first scene with no
// display and no stage asked for (./run on a machine without a screen): it plays stage 1 as a
// demo, prints a progress line every second of play (song position, notes, score) and a summary
// when the stage has ended, and then ends the run.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"

class HeadlessDemo : public engine::Component {
public:
    static constexpr int STAGE = 1;
    static constexpr double PROGRESS_INTERVAL = 1.0;
    // A demo plays itself, so its score stays 0; the summary says so, lest it read as a fault.
    static constexpr const char* DEMO_SCORE_NOTE = "demo notes score nothing";

    // Adds the demo to the scene being built when the run is headless, asked for no stage and
    // opened `sceneName` as its first scene; once per run.
    static void AddIfAsked(std::string_view sceneName);

    // The lines it prints, from the present state of play.
    static std::string ProgressLine();
    static std::string SummaryLine();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Progress();
    void OnGameEnded();

    static inline bool added = false;
    engine::Subscription gameEnded;
    bool ended = false;
};
