// SettingsPanel: the settings button in a corner of the screen and the panel it slides in from
// the left: three volume sliders bound to the settings (every step is stored at once), toggles
// bound to boolean settings (UISettingsButton), a close button and a privacy button that reopens
// the advertising consent dialog. The slide runs on unscaled time, so it works while the
// game is paused. In level scenes the same object carries the level and stage label, "InfoPanel",
// which the panel shows in career and demo levels and hides everywhere else once a scene loads.
//
// Children looked up at creation:
//   "UISettingsButton" (its ScreenRelativePosition and sprite), "UISettingsButton/Panel",
//   ".../Panel/Canvas/AudioVolume/AudioSlider", ".../DrumsVolume/DrumsSlider",
//   ".../EffectVolume/EffectSlider", and "InfoPanel".
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/input/layer.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "src/input/settings_panel_events.h"
#include "src/persistence/settings_values_names.h"
#include "src/screens/main_menu_shows_manager.h"
#include "src/screens/screen_relative_position.h"

namespace engine {
class Scene;
}
class UIBaseButton;
struct EventArgs;

class SettingsPanel : public engine::Component {
public:
    using SettingsAction = std::function<void(bool value)>;

    // Seconds of the slide.
    static constexpr float animationTime = 0.2f;
    static constexpr float DEPTH = -80.0f;

    // Raised with true when the panel opens in the main menu, with false on every Hide (kept in
    // src/input/settings_panel_events.h).
    static inline engine::Event<bool>& OnShow = engine::Context<SettingsPanelEvents::State>().OnShow;

    engine::Ref<engine::Slider> audioSlider;
    engine::Ref<engine::Slider> drumsSlider;
    engine::Ref<engine::Slider> effectSlider;
    engine::Ref<ScreenRelativePosition> settingsButtonPosition;
    engine::Ref<engine::SpriteRenderer> settingsButton;
    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::GameObject> infoPanel;
    std::string currentScene;
    engine::Ref<MainMenuShowsManager> showsManager;
    glm::vec3 hidePosition{-10.0f, 0.0f, -10.0f};
    glm::vec3 showPosition{-0.04f, 0.0f, -10.0f};

    void Show();
    void Hide();
    bool IsActive() const { return isActive; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void BindSlider(engine::Ref<engine::Slider>& slider, engine::Subscription& change, const char* path,
                    SettingsValuesNames setting);
    void OnSceneLoaded(engine::Scene& scene);
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    engine::Routine Slide(glm::vec3 to, engine::Color buttonTo, bool closing);

    bool isActive = false;
    // The open panel is a layer over the screen: the back key closes it.
    engine::Layer layer;
    engine::RoutineHandle slide;
    engine::Subscription clicks;
    engine::Subscription sceneLoaded;
    engine::Subscription audioChange;
    engine::Subscription drumsChange;
    engine::Subscription effectChange;
};
