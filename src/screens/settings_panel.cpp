// SettingsPanel: the bindings of the sliders, the slide, the label rule and the clicks.
#include "src/screens/settings_panel.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/platform_services.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/core/independent_time.h"
#include "src/input/ui_base_button.h"
#include "src/persistence/settings.h"

using engine::Color;
using engine::Log;
using Action = GUIModel::GuiActions;

namespace {

constexpr const char* BUTTON_PATH = "UISettingsButton";
constexpr const char* PANEL_PATH = "UISettingsButton/Panel";
constexpr const char* INFO_PANEL_PATH = "InfoPanel";

}  // namespace

void SettingsPanel::BindSlider(engine::Ref<engine::Slider>& slider, engine::Subscription& change, const char* path,
                               SettingsValuesNames setting) {
    engine::GameObject* object = gameObject()->Find(path);
    slider = object ? object->GetComponent<engine::Slider>() : nullptr;
    if (!slider) {
        Log::Error(Log::Cat("settings panel '", gameObject()->name, "' has no slider at ", path));
        return;
    }
    Settings* settings = Settings::Instance();
    if (!settings) return;
    // Shown without a change event: the stored value is not stored again.
    slider->SetValueWithoutNotify(settings->GetFloatValue(setting));
    change = slider->onValueChanged.Subscribe([setting](float value) {
        if (Settings* s = Settings::Instance()) s->SetValue(setting, value);
    });
}

void SettingsPanel::Awake() {
    BindSlider(audioSlider, audioChange, "UISettingsButton/Panel/Canvas/AudioVolume/AudioSlider",
               SettingsValuesNames::AudioVolume);
    BindSlider(drumsSlider, drumsChange, "UISettingsButton/Panel/Canvas/DrumsVolume/DrumsSlider",
               SettingsValuesNames::DrumsVolume);
    BindSlider(effectSlider, effectChange, "UISettingsButton/Panel/Canvas/EffectVolume/EffectSlider",
               SettingsValuesNames::EffectsVolume);

    glm::vec3 position = transform()->position();
    position.z = DEPTH;
    transform()->SetPosition(position);

    if (engine::GameObject* button = gameObject()->Find(BUTTON_PATH)) {
        settingsButtonPosition = button->GetComponent<ScreenRelativePosition>();
        settingsButton = button->GetComponent<engine::SpriteRenderer>();
    }
    mainPanel = gameObject()->Find(PANEL_PATH);
    infoPanel = gameObject()->Find(INFO_PANEL_PATH);
    if (!settingsButton || !mainPanel) {
        Log::Error(Log::Cat("settings panel '", gameObject()->name, "' lacks ", BUTTON_PATH, " or ", PANEL_PATH));
    }

    currentScene = engine::SceneManager::GetActiveScene().name;
    if (currentScene == Constants::ScenesNames::MAIN_MENU)
        showsManager = engine::FindObjectOfType<MainMenuShowsManager>();
    sceneLoaded = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene& scene) { OnSceneLoaded(scene); });
}

void SettingsPanel::OnEnable() {
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void SettingsPanel::OnDisable() {
    layer.Close();
    clicks.Reset();
}

void SettingsPanel::Update() {
    if (layer.BackPressed()) Hide();
}

void SettingsPanel::OnDestroy() {
    sceneLoaded.Reset();
    audioChange.Reset();
    drumsChange.Reset();
    effectChange.Reset();
}

void SettingsPanel::OnSceneLoaded(engine::Scene&) {
    // Only the load that brought this panel's scene in counts.
    sceneLoaded.Reset();
    engine::GameObject* label = infoPanel.Get();
    if (!label) return;
    GameManager* manager = GameManager::Instance();
    GameController* controller = GameController::Instance();
    const bool careerOrDemoLevel =
        manager && controller && manager->InLevelsScenes() && controller->GameMode() != GameModes::FreePlay;
    if (careerOrDemoLevel) {
        if (!label->activeSelf()) label->SetActive(true);
    } else if (label->activeSelf()) {
        label->SetActive(false);
    }
}

void SettingsPanel::Show() {
    if (currentScene == Constants::ScenesNames::MAIN_MENU) {
        // The rate-the-app popup has the floor while it is open.
        if (!showsManager || showsManager->IsShowed()) return;
        OnShow.Invoke(true);
    }
    StopRoutine(slide);
    slide = StartRoutine(Slide(showPosition, Color::WHITE.WithAlpha(0.0f), false));
    isActive = true;
    if (mainPanel) layer.Open(mainPanel.Get(), engine::LayerKind::Panel);
}

void SettingsPanel::Hide() {
    OnShow.Invoke(false);
    // A slide still under way is replaced, so the last call decides where the panel ends up.
    StopRoutine(slide);
    slide = StartRoutine(Slide(hidePosition, Color::WHITE, true));
    isActive = false;
    layer.Close();
}

engine::Routine SettingsPanel::Slide(glm::vec3 to, Color buttonTo, bool closing) {
    engine::GameObject* panel = mainPanel.Get();
    if (!panel) co_return;
    if (!closing) panel->SetActive(true);
    // From where the panel and the button are now: a slide reversed half-way turns back smoothly,
    // and closing a panel that is already closed changes nothing on screen (the button does not
    // blink out and back in each time another screen makes sure the panel is shut).
    const glm::vec3 from = panel->transform.localPosition;
    const Color buttonFrom = settingsButton ? settingsButton->color : buttonTo;
    float elapsed = 0.0f;
    while (elapsed < animationTime) {
        elapsed += IndependentTime::deltaTime;
        const float t = std::min(elapsed / animationTime, 1.0f);
        if (!(panel = mainPanel.Get())) co_return;
        panel->transform.localPosition = glm::mix(from, to, t);
        if (engine::SpriteRenderer* button = settingsButton.Get()) button->color = Color::Lerp(buttonFrom, buttonTo, t);
        co_await engine::EndOfFrame{};
    }
    if (!(panel = mainPanel.Get())) co_return;
    panel->transform.localPosition = to;
    if (engine::SpriteRenderer* button = settingsButton.Get()) button->color = buttonTo;
    if (closing) panel->SetActive(false);
}

void SettingsPanel::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    if (!sender) return;
    switch (sender->buttonClickAction) {
        case Action::ShowSettings: Show(); break;
        case Action::HideSettings: Hide(); break;
        case Action::MainMenu:
            if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
            break;
        case Action::ResetAdsPreferences: engine::platform::PlatformServices::Ads().ReviewConsent(); break;
        default: break;
    }
}
