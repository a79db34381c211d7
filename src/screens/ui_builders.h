// UIBuilders: the object hierarchies of the screens' building blocks, with their art, for the
// scene builders to place: menu buttons, popups with their panel and dimmer, the info popup, the
// screen fader, the countdown and the settings panel with its level and stage label. Each maker
// builds in one batch, so the components' creation hooks see the whole hierarchy, and returns
// the block's main component; the caller positions it (local position under `parent`).
//
// Names the components look up ("FullScreenPopup", "Background", "On", "Off", "Star00", the
// settings panel's paths...) are made here; buttons that read a number from their name get it.
// Everything is drawn at sorting order 0 and layered by depth and hierarchy order, so a popup at
// depth -90 covers whatever lies behind it, its dimmer catching the touches meant for the scene.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/text.h"
#include "src/ads/reward_kind.h"
#include "src/input/follow_us.h"
#include "src/input/gui_model.h"
#include "src/persistence/settings_values_names.h"
#include "src/screens/horizontal_edge.h"
#include "src/screens/vertical_edge.h"

class CounterDownController;
class InfoPopup;
class ScreenFader;
class ScreenRelativePosition;
class SettingsPanel;
class UIAudioBackgroundButton;
class UIBonusesButton;
class UIButtonClick;
class UIExternalAdButon;
class UIFollowUsButton;
class UILevelButton;
class UIPlayButton;
class UIRewardedAdsButton;
class UISettingsButton;
class UIStageButton;

class UIBuilders {
public:
    using GuiActions = GUIModel::GuiActions;

    // The palette of the interface.
    static constexpr engine::Color MAGENTA = engine::Color::FromHex(0xff2bd6);
    static constexpr engine::Color CYAN = engine::Color::FromHex(0x20e3ff);
    static constexpr engine::Color YELLOW = engine::Color::FromHex(0xffe03a);
    static constexpr engine::Color INK = engine::Color::FromHex(0x05030c);
    static constexpr engine::Color TEXT = engine::Color::FromHex(0xf4f0ff);
    // The popups' dimmer.
    static constexpr engine::Color DIMMER{0.0f, 0.0f, 0.0f, 0.72f};
    // Big enough to cover the view at any aspect ratio up to 3:1.
    static constexpr glm::vec2 FULL_SCREEN{32.0f, 12.0f};

    // A text a player reads and the id of its string in the language's file; numbers and texts
    // made in code carry no id. The English stays when the file lacks the id.
    struct Words {
        Words(const char* english) : text(english) {}
        Words(std::string english) : text(std::move(english)) {}
        Words(std::string english, std::string stringId) : text(std::move(english)), id(std::move(stringId)) {}
        std::string text;
        std::string id;
    };

    // --- pieces -------------------------------------------------------------------------------
    // An object drawing `sprite` ("sprites/ui/star"), stretched to `size` when it is not zero.
    static engine::GameObject* Picture(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                       const char* sprite, glm::vec2 size = {0.0f, 0.0f});
    // A label with a dark outline; one with an id takes its text from the language's file.
    static engine::Text* Label(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                               const Words& text, float fontSize, engine::Color color = TEXT,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // An object ready for a button component: its picture (none when `sprite` is null), a box touch
    // area of `size` and the press, release and pan gestures.
    static engine::GameObject* ButtonObject(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                            const char* sprite, glm::vec2 size);

    // --- buttons ------------------------------------------------------------------------------
    // A pill with a caption that raises `action` (close, OK, watch, menu...).
    static UIButtonClick* ActionButton(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                       GuiActions action, const Words& caption, bool magenta = false,
                                       glm::vec2 size = {2.6f, 0.8f});
    // The round close cross.
    static UIButtonClick* CloseButton(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                      GuiActions action);
    // "LevelBtn<n>": the level's number and name; grey and untouchable while locked.
    static UILevelButton* LevelButton(engine::GameObject* parent, int level, glm::vec3 position);
    // "Stage<n>": "On" (lit disc with the number), "Off" (padlock) and three stars below.
    static UIStageButton* StageButton(engine::GameObject* parent, int stage, glm::vec3 position);
    // "Lvl<n>": the level's song, with an "On" ring for the chosen song.
    static UIAudioBackgroundButton* AudioBackgroundButton(engine::GameObject* parent, int level, glm::vec3 position);
    // A toggle bound to a boolean setting, with its caption on the left.
    static UISettingsButton* SettingsToggle(const std::string& name, engine::GameObject* parent, glm::vec3 position,
                                            SettingsValuesNames setting, const Words& caption);
    // The main menu's big play button (touch area 5 x 5).
    static UIPlayButton* PlayButton(engine::GameObject* parent, glm::vec3 position,
                                    GuiActions action = GuiActions::Play);
    // The bonus on offer, with the four icons.
    static UIBonusesButton* BonusesButton(engine::GameObject* parent, glm::vec3 position);
    static UIRewardedAdsButton* RewardedAdsButton(const std::string& name, engine::GameObject* parent,
                                                  glm::vec3 position, RewardKind kind, const Words& caption);
    static UIFollowUsButton* FollowUsButton(engine::GameObject* parent, glm::vec3 position,
                                            FollowUs::TypeOfFollow type);
    static UIExternalAdButon* ExternalAdButton(engine::GameObject* parent, glm::vec3 position);

    // --- screens ------------------------------------------------------------------------------
    // The frame every popup shares: "Background" (the dimmer, laid out inactive) and
    // "FullScreenPopup/Back" (the panel, scaled to nothing and inactive), with "Back/Canvas" for
    // the content. Add the popup component to `root` inside the same batch.
    struct PopupFrame {
        engine::GameObject* root;
        engine::GameObject* canvas;
    };
    static PopupFrame MakePopupFrame(const std::string& name, engine::GameObject* parent, glm::vec2 panelSize);
    // The info popup with its three parts (info text and OK; demo note; rescue offer with its watch
    // and close buttons). The OK button raises `closeAction` (the scores scene closes it itself).
    static InfoPopup* MakeInfoPopup(engine::GameObject* parent = nullptr,
                                    GuiActions closeAction = GuiActions::CloseInfoPopup);
    // The level-load fader, laid out inactive, with three icons to draw from.
    static ScreenFader* MakeScreenFader(engine::GameObject* parent = nullptr);
    // The countdown: "Object" (hidden) with its burst and label.
    static CounterDownController* MakeCountdown(engine::GameObject* parent = nullptr, glm::vec3 position = {});
    // The settings button in the top-left corner and its sliding panel: three volume sliders,
    // toggles for vibration, effects and menu music, the advertising-consent button and, when
    // asked, a main-menu button; with the level and stage label ("InfoPanel", laid out hidden) at
    // the top of the screen.
    static SettingsPanel* MakeSettingsPanel(engine::GameObject* parent = nullptr, bool withMainMenuButton = false);
    // What a settings panel without the main-menu button shows in that place: a way to a page
    // of a feature built on the screens (the input devices page), which registers it. Nothing
    // until one is set; a new engine context forgets it.
    using PanelButtonMaker = std::function<void(engine::GameObject* canvas, glm::vec3 position)>;
    static void SetPanelButtonMaker(PanelButtonMaker make);
    // The camera, the unscaled clock and the menu's room as a backdrop dimmed by `tint` and kept
    // covering the view: the setting of the screens reached from the menu (scores, more games,
    // about). Returns the backdrop.
    static engine::GameObject* MakeMenuRoom(engine::Color tint);
    // Keeps `object` at an edge of the view.
    static ScreenRelativePosition* PlaceOnScreen(engine::GameObject* object, HorizontalEdge horizontal,
                                                 VerticalEdge vertical, float horizontalMargin, float verticalMargin,
                                                 bool enabledWhilePlaying = true);
};
