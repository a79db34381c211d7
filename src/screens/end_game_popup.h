// EndGamePopup: the summary that closes every career stage, won or lost. Under a passed or failed
// title it lists what the stage earned: score against the best kept, each kind of hit times its
// points, combo points, and the bonuses of the stage and the level; it plays the win or lose
// sound, and a won stage brings the characters on. From here the player moves on (NEXT), plays
// the stage again, picks another stage or leaves for the menu. Winning the tour's very last stage
// opens it on a congratulation part first ("EndEndGame").
//
// OnGameEnd is raised each time the summary is shown (the pads release the auto-player on it).
// Paths below are relative to "FullScreenPopup":
//   Normal/Canvas/{Score,HighScore,Perfect,Brilliant,Good,Miss,Combo,LevelBonus}/Number,
//   Normal/Canvas/Bonuses (its caption) and its "Number", Normal/Title/{Passed,Failed},
//   Normal/Back/{Next,Repeat,ChooseStage}, EndEndGame, Characters (an Animator with "Enter").
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/text.h"
#include "engine/ui/animator.h"
#include "src/core/stage_summary_view.h"
#include "src/screens/popup_base.h"

namespace engine {
class AudioClip;
}
class ChooseStagePausePopup;
class SettingsPanel;
class StageObject;
class UIBaseButton;
struct EventArgs;

class EndGamePopup : public PopupBase, public StageSummaryView {
public:
    using EndGameEvent = engine::Event<>;

    static constexpr float DEPTH = -80.0f;
    // The rows of "Normal/Canvas" share this many canvas units from the first to the last.
    static constexpr int ROWS_SPAN = 385;
    static constexpr int FIRST_ROW_Y = 200;
    static constexpr float CHARACTERS_DELAY = 0.5f;
    static constexpr const char* CHARACTERS_STATE = "Enter";

    // The summary view's event (src/core/stage_summary_view.h).
    static inline EndGameEvent& OnGameEnd = engine::Context<StageSummaryView::State>().OnShown;

    engine::Ref<engine::Text> scorePoints;
    engine::Ref<engine::Text> highScorePoints;
    engine::Ref<engine::Text> perfectPoints;
    engine::Ref<engine::Text> brilliantPoints;
    engine::Ref<engine::Text> goodPoints;
    engine::Ref<engine::Text> missPoints;
    engine::Ref<engine::Text> combo;
    engine::Ref<engine::Text> bonusesName;
    engine::Ref<engine::Text> bonuses;
    engine::Ref<engine::Text> levelBonus;
    engine::Ref<engine::GameObject> passedTitle;
    engine::Ref<engine::GameObject> failedTitle;
    engine::Ref<ChooseStagePausePopup> choosePausePopup;
    engine::Ref<engine::GameObject> endEndPart;
    engine::Ref<engine::GameObject> normalPart;
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::GameObject> nextButton;
    engine::Ref<engine::GameObject> repeatButton;
    engine::Ref<engine::GameObject> stagesButton;
    glm::vec3 baseRepeatButtPos{0.0f};
    glm::vec3 baseStagesButtPos{0.0f};
    // Scene values.
    std::shared_ptr<engine::AudioClip> winSound;
    std::shared_ptr<engine::AudioClip> loseSound;
    engine::Ref<engine::Animator> charactersAnimator;
    engine::Ref<SettingsPanel> settingsPanel;

    // The vertical step between the rows for a canvas of `rowCount` children.
    static int RowStep(int rowCount);

    void Show(int score, int highScore, const StageObject& stageObject) override;
    void Hide();
    void HideWithoutAnimation();
    void BackToStages(bool hide) override;
    void NextStage();
    void BackToMainMenu();
    void SetButtons(bool fourVisible);
    engine::Routine ShowCharacters(float delay);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FindFields();
    void LayOutRows();
    void FillLabels(int score, int highScore, const StageObject& stageObject);
    void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);
    engine::GameObject* Characters();
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    engine::Subscription clicks;
};
