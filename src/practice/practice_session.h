// PracticeSession: practising part of a level's chart at a slower speed. A request names the level,
// a section (a range of bars, or the eight bars with the most misses of the last attempt) and a
// speed of 50 to 100 % in 5 % steps. The section of the song is stretched to that speed at
// unchanged pitch on a worker thread; then the section plays in a loop, each time after one bar of
// count-in clicks: the chart's entries of the section are put on the stretched song's clock (so the
// notes, their scheduled drum sounds and the judging all follow the speed exactly), the misses
// limit is lifted, and no loop ever ends the stage, so nothing is saved, no timing history is
// kept and no replay is written. Any other start of a stage ends the practice.
//
// Start() is a plain function the free-play chooser calls for any song; it loads the level's scene
// first (in play mode) when another level's scene, or one built for free play, is open.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "src/practice/song_stretcher.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine
class Drum;
class MidiPlayer;

struct PracticeRequest {
    int level = 1;
    int firstBar = 1;  // from 1
    int bars = 8;
    bool aroundMisses = false;  // the eight bars of the last attempt with the most misses, when it had any
    double speed = 1.0;
};

class PracticeSession : public engine::Component {
public:
    static constexpr double MIN_SPEED = 0.5;
    static constexpr double SPEED_STEP = 0.05;
    static constexpr int BEATS_PER_BAR = 4;
    static constexpr int MISSES_BARS = 8;
    // A loop starts again this long after its last note was due (the note has faded by then).
    static constexpr double LOOP_TAIL = 1.0;

    // Starts practising; the session object is the practice object's. False when there is none.
    static bool Start(const PracticeRequest& request);
    // The session under way, or null.
    static PracticeSession* Active();
    // 50 to 100 % in 5 % steps, the nearest to `speed`.
    static double SnapSpeed(double speed);
    // The bar grid of the player's chart: the length of a bar and the due time of the first bar line.
    static double BarSeconds(const MidiPlayer& player);
    static double FirstBarLine(const MidiPlayer& player);
    // The first bar of the MISSES_BARS-bar window holding the most of `dueTimes`, from 1.
    static int BarsAroundMisses(const std::vector<double>& dueTimes, double firstBarLine, double barSeconds);

    // Ends the practice and puts the song and the stores back as they were.
    void Stop();

    bool active = false;
    // The next frame waits for the stretched song instead of polling for it (tests).
    bool waitForStretch = false;
    PracticeRequest request;
    int loops = 0;                   // loops started
    std::vector<double> countInDsp;  // the DSP times of the current loop's clicks
    double sectionStart = 0.0;       // the original song position where the stretched clip begins
    double barStart = 0.0;           // ... where the section's first bar line stands
    double sectionEnd = 0.0;         // ... and where the section's last bar ends
    std::shared_ptr<engine::AudioClip> clip;  // the stretched section

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Begin();
    void OnSceneLoaded(engine::Scene& scene);
    void OnStageStart();
    void StartLoop();
    void ScheduleCountIn(double firstBeatDsp, double beatSeconds);
    engine::AudioSource* ClickSource(size_t k);

    bool waitingForScene = false;
    bool stretching = false;
    bool ownStart = false;
    double lastDue = 0.0;  // the last note's due time on the stretched clock
    std::vector<std::shared_ptr<Drum>> section;  // the chart's entries of the section, as charted
    SongStretcher stretcher;
    std::shared_ptr<engine::AudioClip> click, accent;
    std::vector<engine::Ref<engine::AudioSource>> clickSources;
    engine::Subscription sceneLoaded;
    engine::Subscription stageStarts;
    engine::Subscription switches;
};
