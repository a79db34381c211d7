// TimingSummaryPage: the second page of the end-of-stage summary. A button under the summary's
// rows switches between the rows and this page: the accuracy in per cent (and the best stored),
// the best combo, a hit-error graph over the stage's time (a dot per judged tap in its pad's
// colour, higher is later, with the Perfect, Brilliant and Good bands behind and the missed notes
// marked along the top) and, per pad, the mean error and the early, late and missed counts.
//
// It is added to the summary popup's object the first time a stage's results are shown and builds
// its objects under "FullScreenPopup/Normal", next to the rows ("Normal/Canvas") it hides while
// shown. Each summary opens on the rows again.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "src/practice/timing_results.h"

class EndGamePopup;
class UIBaseButton;
class UIButtonClick;
struct EventArgs;

class TimingSummaryPage : public engine::Component {
public:
    // The graph's error range, bottom (early) to top (late), in milliseconds.
    static constexpr double GRAPH_EARLIEST_MS = -650.0;
    static constexpr double GRAPH_LATEST_MS = 200.0;
    static constexpr std::array<engine::Color, PAD_COUNT> PAD_COLORS = {
        engine::Color::FromHex(0xff2b5a), engine::Color::FromHex(0xffe03a), engine::Color::FromHex(0x20e3ff),
        engine::Color::FromHex(0xff2bd6), engine::Color::FromHex(0x4dff88), engine::Color::FromHex(0xb59cff)};

    // Adds the page to the popup and builds it; null when the popup lacks "FullScreenPopup/Normal".
    static TimingSummaryPage* AddTo(EndGamePopup& popup);
    // Builds the page under `normal`, hiding `rows` while the page is shown (either may be null in
    // a bench or a test that has no summary around it).
    static TimingSummaryPage* Build(engine::GameObject* holder, engine::GameObject* normal, engine::GameObject* rows);

    // Fills the page from a stage's results and shows the rows again.
    void Fill(const TimingResults& results, double bestAccuracy);
    // Shows this page (true) or the summary's rows (false).
    void ShowPage(bool timing);
    bool PageShown() const { return shown; }

    // Where an error sits on the graph, 0 (bottom) to 1 (top), clamped.
    static double HeightOf(double errorMs);

    // Read by tests: the page's texts and the dots in use.
    engine::Text* accuracyText = nullptr;
    engine::Text* bestText = nullptr;
    engine::Text* comboText = nullptr;
    std::array<engine::Text*, PAD_COUNT> padTexts{};
    std::vector<engine::SpriteRenderer*> dots;  // the first `dotsUsed` are shown
    size_t dotsUsed = 0;
    UIButtonClick* toggle = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildObjects(engine::GameObject* normal);
    void BuildGraph();
    engine::SpriteRenderer* Dot();
    void PlaceDot(double stageTime, double span, double errorMs, engine::Color color, float size);
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    engine::GameObject* page = nullptr;
    engine::GameObject* rows = nullptr;
    engine::GameObject* dotsParent = nullptr;
    engine::Text* toggleCaption = nullptr;
    bool shown = false;
    engine::Subscription clicks;
};
