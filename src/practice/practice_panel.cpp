#include "src/practice/practice_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "src/core/game_controller.h"
#include "src/input/ui_audio_background_button.h"
#include "src/input/ui_base_button.h"
#include "src/input/ui_button_click.h"
#include "src/practice/practice_words.h"
#include "src/screens/ui_builders.h"
#include "src/screens/choose_stage_pause_popup.h"

using engine::GameObject;
using engine::TextAnchor;
using UB = UIBuilders;
using Action = GUIModel::GuiActions;

namespace {

constexpr float ROW_STEP = 0.95f;
constexpr float FIRST_ROW_Y = 1.6f;
constexpr float CAPTION_X = -4.6f;
constexpr float MINUS_X = 0.4f;
constexpr float VALUE_X = 1.7f;
constexpr float PLUS_X = 3.0f;
constexpr glm::vec2 STEP_BUTTON{0.9f, 0.7f};
constexpr int MAX_FIRST_BAR = 200;
constexpr int MAX_BARS = 32;

float RowY(int row) { return FIRST_ROW_Y - ROW_STEP * static_cast<float>(row); }

}  // namespace

PracticePanel* PracticePanel::AddTo(ChooseStagePausePopup& chooser) {
    GameObject* panel = chooser.FullScreenPopup();
    GameObject* songs = panel ? panel->Find("FreePlayPart") : nullptr;
    if (!songs) return nullptr;
    engine::World::BeginBatch();
    auto* practice = chooser.gameObject()->AddComponent<PracticePanel>();
    practice->Build(panel, songs);
    engine::World::EndBatch();
    return practice;
}

void PracticePanel::Build(GameObject* panel, GameObject* songs) {
    songsPart = songs;
    // In the top corner beside the title: the column under it belongs to play, menu and own songs.
    practiceButton = UB::ActionButton("UIPracticeButton", songs, {4.0f, 2.9f, -1.0f}, Action::None,
                                      {"PRACTICE", "practice.title"}, false, {2.8f, 0.7f});
    part = GameObject::Create("PracticePart", panel);
    part->transform.localPosition = {0.0f, 0.0f, -1.0f};
    UB::Label("Title", part, {0.0f, 2.9f, 0.0f}, {"PRACTICE", "practice.title"}, 0.6f, UB::YELLOW);
    levelText = UB::Label("Song", part, {0.0f, 2.3f, 0.0f}, "", 0.32f, UB::CYAN);
    auto row = [&](int index, const char* name, const UB::Words& caption, UIButtonClick*& minus,
                   UIButtonClick*& plus) {
        UB::Label(std::string(name) + "Caption", part, {CAPTION_X, RowY(index), 0.0f}, caption, 0.34f, UB::TEXT,
                  TextAnchor::MiddleLeft);
        minus = UB::ActionButton(std::string(name) + "Minus", part, {MINUS_X, RowY(index), 0.0f}, Action::None, "-",
                                 false, STEP_BUTTON);
        plus = UB::ActionButton(std::string(name) + "Plus", part, {PLUS_X, RowY(index), 0.0f}, Action::None, "+",
                                false, STEP_BUTTON);
        return UB::Label(std::string(name) + "Value", part, {VALUE_X, RowY(index), 0.0f}, "", 0.36f, UB::YELLOW);
    };
    speedText = row(0, "Speed", {"SPEED", "practice.speed"}, slower, faster);
    fromText = row(1, "From", {"FROM BAR", "practice.fromBar"}, earlier, later);
    barsText = row(2, "Bars", {"BARS", "practice.bars"}, fewer, more);
    UB::Label("MissesCaption", part, {CAPTION_X, RowY(3), 0.0f}, {"LAST MISSES", "practice.aroundMisses"}, 0.34f,
              UB::TEXT, TextAnchor::MiddleLeft);
    misses = UB::ActionButton("Misses", part, {VALUE_X, RowY(3), 0.0f}, Action::None, {"OFF", "practice.off"}, false,
                              {2.2f, 0.7f});
    if (GameObject* caption = misses->gameObject()->Find("Caption")) missesText = caption->GetComponent<engine::Text>();
    start = UB::ActionButton("UIPracticeStart", part, {2.0f, -2.9f, 0.0f}, Action::None,
                             {"START", "practice.start"}, true, {3.0f, 0.9f});
    back = UB::ActionButton("UIPracticeBack", part, {-2.0f, -2.9f, 0.0f}, Action::None, {"BACK", "common.back"},
                            false, {3.0f, 0.9f});
    request.speed = 0.75;
    part->SetActive(false);
}

void PracticePanel::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void PracticePanel::OnDisable() {
    layer.Close();
    clicks.Reset();
}

void PracticePanel::Update() {
    // The chooser closing (a practice starting, the menu) takes the panel with it.
    if (layer.IsOpen() && !(part && part->activeInHierarchy())) layer.Close();
    if (layer.BackPressed()) Open(false);
}

int PracticePanel::ChosenLevel() const {
    if (songsPart) {
        for (auto* song : songsPart->GetComponentsInChildren<UIAudioBackgroundButton>()) {
            if (song->IsActive() && song->Active) return song->levelNumber;
        }
    }
    GameController* controller = GameController::Instance();
    return controller ? controller->CurrentLvl() : 1;
}

PracticeRequest PracticePanel::Choice() const {
    PracticeRequest choice = request;
    choice.level = ChosenLevel();
    return choice;
}

void PracticePanel::Open(bool open) {
    if (!part || !songsPart) return;
    part->SetActive(open);
    songsPart->SetActive(!open);
    if (open) {
        layer.Open(part, engine::LayerKind::Panel);
        Refresh();
    } else {
        layer.Close();
    }
}

void PracticePanel::Refresh() {
    const PracticeRequest choice = Choice();
    levelText->text = PracticeWords::Get("common.level", "LEVEL") + " " + std::to_string(choice.level);
    speedText->text = std::to_string(std::lround(choice.speed * 100.0)) + " %";
    fromText->text = std::to_string(choice.firstBar);
    barsText->text = std::to_string(choice.bars);
    if (missesText) {
        missesText->text = choice.aroundMisses ? PracticeWords::Get("practice.on", "ON")
                                               : PracticeWords::Get("practice.off", "OFF");
    }
}

void PracticePanel::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    if (sender == practiceButton) return Open(true);
    if (!IsOpen()) return;
    const double step = PracticeSession::SPEED_STEP;
    if (sender == back) return Open(false);
    if (sender == start) {
        const PracticeRequest choice = Choice();
        Open(false);
        PracticeSession::Start(choice);
        return;
    }
    if (sender == slower) request.speed = PracticeSession::SnapSpeed(request.speed - step);
    if (sender == faster) request.speed = PracticeSession::SnapSpeed(request.speed + step);
    if (sender == earlier) request.firstBar = std::max(1, request.firstBar - 1);
    if (sender == later) request.firstBar = std::min(MAX_FIRST_BAR, request.firstBar + 1);
    if (sender == fewer) request.bars = std::max(1, request.bars - 1);
    if (sender == more) request.bars = std::min(MAX_BARS, request.bars + 1);
    if (sender == misses) request.aroundMisses = !request.aroundMisses;
    Refresh();
}
