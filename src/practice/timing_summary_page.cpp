#include "src/practice/timing_summary_page.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "src/core/constants.h"
#include "src/input/ui_base_button.h"
#include "src/input/ui_button_click.h"
#include "src/practice/practice_words.h"
#include "src/scoring/hit_controller.h"
#include "src/screens/ui_builders.h"
#include "src/screens/end_game_popup.h"

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using UB = UIBuilders;

namespace {

// The page, in the summary panel's units (12.8 x 9, centred): the rows' area left of the buttons.
constexpr float LEFT = -5.5f;
constexpr float RIGHT = 2.6f;
constexpr float GRAPH_BOTTOM = -0.8f;
constexpr float GRAPH_TOP = 2.2f;
constexpr float STATS_Y = 2.85f;
constexpr float BEST_Y = 2.5f;
constexpr float PADS_Y = -1.2f;
constexpr float Z = -0.5f;
constexpr float DOT_SIZE = 0.13f;
constexpr size_t MAX_DOTS = 1500;
constexpr const char* DOT = "sprites/practice/dot";
constexpr const char* BAND = "sprites/practice/band";

// The judge's own windows, measured from the note's landing, which is the graph's zero.
struct Band {
    double fromMs, toMs;
    Color color;
};
std::array<Band, 3> Bands() {
    const double latest = HitController::LatestMs();
    return {{
        {HitController::EarliestMs(HitKind::Good), HitController::EarliestMs(HitKind::Brilliant),
         Color::WHITE.WithAlpha(0.08f)},
        {HitController::EarliestMs(HitKind::Brilliant), HitController::EarliestMs(HitKind::Perfect),
         UB::CYAN.WithAlpha(0.16f)},
        {HitController::EarliestMs(HitKind::Perfect), latest, UB::YELLOW.WithAlpha(0.2f)},
    }};
}

float GraphY(double errorMs) {
    return GRAPH_BOTTOM + (GRAPH_TOP - GRAPH_BOTTOM) * static_cast<float>(TimingSummaryPage::HeightOf(errorMs));
}

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Signed(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%+ld", std::lround(ms));
    return text;
}

}  // namespace

double TimingSummaryPage::HeightOf(double errorMs) {
    if (!std::isfinite(errorMs)) return 0.0;
    return std::clamp((errorMs - GRAPH_EARLIEST_MS) / (GRAPH_LATEST_MS - GRAPH_EARLIEST_MS), 0.0, 1.0);
}

TimingSummaryPage* TimingSummaryPage::AddTo(EndGamePopup& popup) {
    GameObject* panel = popup.FullScreenPopup();
    GameObject* normal = panel ? panel->Find("Normal") : nullptr;
    if (!normal) {
        engine::Log::Warning("timing page: the summary has no FullScreenPopup/Normal");
        return nullptr;
    }
    return Build(popup.gameObject(), normal, normal->Find("Canvas"));
}

TimingSummaryPage* TimingSummaryPage::Build(GameObject* holder, GameObject* normal, GameObject* rows) {
    engine::World::BeginBatch();
    auto* page = holder->AddComponent<TimingSummaryPage>();
    page->rows = rows;
    page->BuildObjects(normal ? normal : holder);
    engine::World::EndBatch();
    return page;
}

void TimingSummaryPage::BuildObjects(GameObject* normal) {
    toggle = UB::ActionButton("UITimingButton", normal, {-3.7f, -3.3f, -1.0f}, GUIModel::GuiActions::None,
                              {"TIMING", "practice.timing"}, false, {3.0f, 0.75f});
    if (GameObject* caption = toggle->gameObject()->Find("Caption")) toggleCaption = caption->GetComponent<engine::Text>();

    page = GameObject::Create("TimingPage", normal);
    page->transform.localPosition = {0.0f, 0.0f, Z};
    accuracyText = UB::Label("Accuracy", page, {LEFT, STATS_Y, 0.0f}, "", 0.34f, UB::YELLOW, TextAnchor::MiddleLeft);
    bestText = UB::Label("BestAccuracy", page, {LEFT, BEST_Y, 0.0f}, "", 0.2f, UB::TEXT, TextAnchor::MiddleLeft);
    comboText = UB::Label("BestCombo", page, {RIGHT, STATS_Y, 0.0f}, "", 0.3f, UB::MAGENTA, TextAnchor::MiddleRight);
    BuildGraph();
    const float column = (RIGHT - LEFT) / static_cast<float>(PAD_COUNT);
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        const float x = LEFT + column * (static_cast<float>(pad) + 0.5f);
        UB::Label("Pad" + std::to_string(pad), page, {x, PADS_Y, 0.0f}, PracticeWords::PadName(pad), 0.26f,
                  PAD_COLORS[static_cast<size_t>(pad)]);
        padTexts[static_cast<size_t>(pad)] =
            UB::Label("PadStats" + std::to_string(pad), page, {x, PADS_Y - 0.75f, 0.0f}, "", 0.19f, UB::TEXT);
    }
    page->SetActive(false);
}

void TimingSummaryPage::BuildGraph() {
    GameObject* graph = GameObject::Create("Graph", page);
    const float width = RIGHT - LEFT;
    const float middle = (LEFT + RIGHT) * 0.5f;
    UB::Picture("Back", graph, {middle, (GRAPH_BOTTOM + GRAPH_TOP) * 0.5f, 0.2f}, BAND,
                {width, GRAPH_TOP - GRAPH_BOTTOM})
        ->GetComponent<engine::SpriteRenderer>()
        ->color = UB::INK.WithAlpha(0.75f);
    for (const Band& band : Bands()) {
        const float bottom = GraphY(band.fromMs), top = GraphY(band.toMs);
        UB::Picture("Band", graph, {middle, (bottom + top) * 0.5f, 0.1f}, BAND, {width, top - bottom})
            ->GetComponent<engine::SpriteRenderer>()
            ->color = band.color;
    }
    UB::Picture("OnTime", graph, {middle, GraphY(0.0), 0.05f}, BAND, {width, 0.025f})
        ->GetComponent<engine::SpriteRenderer>()
        ->color = Color::WHITE.WithAlpha(0.6f);
    UB::Label("Late", graph, {LEFT + 0.1f, GRAPH_TOP - 0.15f, 0.0f}, {"LATE", "practice.late"}, 0.17f, UB::TEXT,
              TextAnchor::MiddleLeft);
    UB::Label("Early", graph, {LEFT + 0.1f, GRAPH_BOTTOM + 0.15f, 0.0f}, {"EARLY", "practice.early"}, 0.17f,
              UB::TEXT, TextAnchor::MiddleLeft);
    dotsParent = GameObject::Create("Dots", graph);
}

void TimingSummaryPage::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void TimingSummaryPage::OnDisable() { clicks.Reset(); }

void TimingSummaryPage::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (sender && sender == toggle) ShowPage(!shown);
}

void TimingSummaryPage::ShowPage(bool timing) {
    shown = timing;
    if (page) page->SetActive(timing);
    if (rows) rows->SetActive(!timing);
    if (toggleCaption) {
        toggleCaption->text = timing ? PracticeWords::Get("practice.summary", "SUMMARY")
                                     : PracticeWords::Get("practice.timing", "TIMING");
    }
}

engine::SpriteRenderer* TimingSummaryPage::Dot() {
    if (dotsUsed < dots.size()) {
        engine::SpriteRenderer* dot = dots[dotsUsed++];
        dot->gameObject()->SetActive(true);
        return dot;
    }
    GameObject* object = UB::Picture("Dot", dotsParent, {}, DOT, {DOT_SIZE, DOT_SIZE});
    dots.push_back(object->GetComponent<engine::SpriteRenderer>());
    ++dotsUsed;
    return dots.back();
}

void TimingSummaryPage::PlaceDot(double stageTime, double span, double errorMs, Color color, float size) {
    engine::SpriteRenderer* dot = Dot();
    const double t = span > 0.0 ? std::clamp(stageTime / span, 0.0, 1.0) : 0.5;
    const float margin = DOT_SIZE;
    dot->gameObject()->transform.localPosition = {
        LEFT + margin + (RIGHT - LEFT - 2.0f * margin) * static_cast<float>(t), GraphY(errorMs), 0.0f};
    dot->color = color;
    dot->size = {size, size};
}

void TimingSummaryPage::Fill(const TimingResults& results, double bestAccuracy) {
    const std::string percent = " %";
    accuracyText->text = PracticeWords::Get("practice.accuracy", "ACCURACY") + " " + Fixed(results.Accuracy(), 1) +
                         percent;
    bestText->text = PracticeWords::Get("practice.best", "BEST") + " " + Fixed(bestAccuracy, 1) + percent;
    comboText->text = PracticeWords::Get("practice.bestCombo", "BEST COMBO") + " " + std::to_string(results.BestCombo());

    const std::string ms = std::string(1, ' ').append(PracticeWords::Get("practice.ms", "ms"));
    const std::string early = PracticeWords::Get("practice.early", "EARLY");
    const std::string late = PracticeWords::Get("practice.late", "LATE");
    const std::string missed = PracticeWords::Get("practice.missed", "MISSED");
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        const TimingResults::PadStats stats = results.Pad(pad);
        const std::string mean = stats.hits > 0 ? Signed(stats.meanErrorMs) + ms : "-";
        padTexts[static_cast<size_t>(pad)]->text = mean + "\n" + early + " " + std::to_string(stats.early) + "\n" +
                                                   late + " " + std::to_string(stats.late) + "\n" + missed + " " +
                                                   std::to_string(stats.missed);
    }

    for (size_t k = 0; k < dotsUsed; ++k) dots[k]->gameObject()->SetActive(false);
    dotsUsed = 0;
    double span = 0.0;
    for (const auto& hit : results.Hits()) span = std::max(span, hit.stageTime);
    for (const auto& note : results.MissedNotes()) span = std::max(span, note.stageTime);
    engine::World::BeginBatch();
    // A stage of wild drumming can hold thousands of taps: every n-th is drawn, so the page stays
    // quick to build and the graph readable.
    const size_t every = results.Hits().size() / MAX_DOTS + 1;
    for (size_t k = 0; k < results.Hits().size(); k += every) {
        const TimingResults::Hit& hit = results.Hits()[k];
        const Color color = hit.kind == TimingResults::Kind::Miss
                                ? Color::FromHex(0xff2b5a).WithAlpha(0.6f)
                                : PAD_COLORS[static_cast<size_t>(hit.pad)];
        PlaceDot(hit.stageTime, span, hit.errorMs, color, DOT_SIZE);
    }
    // Missed notes along the top edge, small and dim, so a run of misses shows where it was.
    for (const auto& note : results.MissedNotes()) {
        PlaceDot(note.stageTime, span, GRAPH_LATEST_MS, PAD_COLORS[static_cast<size_t>(note.pad)].WithAlpha(0.45f),
                 DOT_SIZE * 0.7f);
    }
    engine::World::EndBatch();
    ShowPage(false);
}
