#include "src/practice/timing_scores_row.h"

#include <cstdio>
#include <string>

#include "src/core/game_controller.h"
#include "src/localization/localized_string.h"
#include "src/practice/practice_words.h"
#include "src/screens/ui_builders.h"
#include "src/screens/scores_scene_controller.h"

using engine::GameObject;
using UB = UIBuilders;

namespace {

// In the left column, between the total's plate and the trophy, in the column's units.
constexpr float CAPTION_Y = 1.8f;
constexpr float VALUE_Y = 1.56f;
constexpr float FONT = 0.18f;

std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", value);
    return text;
}

TimingHistory::StageKey KeyOf(const ScoresSceneController& controller) {
    return {controller.level, controller.stage, IsHard(GameController::CurrentDifficulty())};
}

}  // namespace

TimingScoresRow* TimingScoresRow::AddTo(ScoresSceneController& scores) {
    GameObject* column = scores.gameObject()->Find("Column");
    if (!column) return nullptr;
    auto* row = scores.gameObject()->AddComponent<TimingScoresRow>();
    row->controller = &scores;
    row->history = TimingHistory::Load();
    GameObject* line = GameObject::Create("Timing", column);
    UB::Label("Caption", line, {0.0f, CAPTION_Y, 0.0f}, {"TIMING", "practice.timing"}, FONT, UB::CYAN);
    row->value = UB::Label("Number", line, {0.0f, VALUE_Y, 0.0f}, "", FONT, UB::TEXT);
    row->line = line;
    row->Show(KeyOf(scores));
    return row;
}

void TimingScoresRow::Show(const TimingHistory::StageKey& key) {
    shownKey = key;
    const TimingHistory::Stage* stage = history.Find(key);
    if (line) line->SetActive(stage && !stage->attempts.empty());
    if (!stage || stage->attempts.empty() || !value) return;
    value->text = PracticeWords::Get("practice.last", "LAST") + " " + Percent(stage->attempts.back().accuracy) + "   " +
                  PracticeWords::Get("practice.best", "BEST") + " " + Percent(stage->bestAccuracy) + "   " +
                  LocalizedString::Count("practice.attempts", static_cast<long long>(stage->attempts.size()),
                                         "{0} ATTEMPT", "{0} ATTEMPTS");
}

void TimingScoresRow::Update() {
    // The table changes its choice on the controller's own buttons and keys; follow it.
    ScoresSceneController* scores = controller.Get();
    if (!scores) return;
    const TimingHistory::StageKey key = KeyOf(*scores);
    if (key != shownKey) Show(key);
}
