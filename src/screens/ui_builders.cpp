// UIBuilders: the hierarchies and art of the building blocks.
//
// Index: pieces, buttons, popups (frame, info popup), fader, countdown, settings panel, placement.
#include "src/screens/ui_builders.h"

#include "engine/core/engine_context.h"
#include "engine/core/world.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"
#include "engine/render/outline.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/slider.h"
#include "src/input/ui_audio_background_button.h"
#include "src/input/ui_bonuses_button.h"
#include "src/input/ui_external_ad_buton.h"
#include "src/input/ui_follow_us_button.h"
#include "src/input/ui_level_button.h"
#include "src/input/ui_play_button.h"
#include "src/input/ui_rewarded_ads_button.h"
#include "src/input/ui_settings_button.h"
#include "src/input/ui_stage_button.h"
#include "src/localization/localized_text.h"
#include "src/core/independent_time.h"
#include "src/screens/backdrop_fitter.h"
#include "src/screens/counter_down_controller.h"
#include "src/screens/info_panel.h"
#include "src/screens/info_popup.h"
#include "src/screens/screen_fader.h"
#include "src/screens/screen_relative_position.h"
#include "src/screens/settings_panel.h"

using engine::GameObject;
using engine::World;

namespace {

// Opens a batch for the length of a maker, so creation hooks run once the block is complete.
struct Batch {
    // Makers call one another while their own batch is open: ActionButton holds one while Label
    // opens and closes a second. Batches therefore nest, and BeginBatch and EndBatch have to pair
    // up like brackets.
    Batch() { World::BeginBatch(); }
    // The destructor runs after the return value has been worked out but before the caller
    // receives it. Fields that the creation hooks need must therefore be set inside the maker;
    // setting them on the returned pointer is too late unless the caller holds a batch of its own.
    ~Batch() { World::EndBatch(); }
    // A copy would call EndBatch a second time for a single BeginBatch, so copying is ruled out.
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
};

// The returned pointers are string literals, so they stay valid for the whole run and the caller
// frees nothing.
const char* FollowSprite(FollowUs::TypeOfFollow type) {
    switch (type) {
        case FollowUs::TypeOfFollow::Facebook: return "sprites/ui/follow_thumbs";
        case FollowUs::TypeOfFollow::Website: return "sprites/ui/follow_globe";
        case FollowUs::TypeOfFollow::Twitter: return "sprites/ui/follow_bubble";
        case FollowUs::TypeOfFollow::GooglePlus: return "sprites/ui/follow_plus";
    }
    // Reached only by a value outside the four cases. The button then looks like the website one,
    // while FollowName gives it the plain name "FollowUs".
    return "sprites/ui/follow_globe";
}

// The name depends on the type alone, so two buttons of one type under the same parent share a
// name and a lookup by name can't tell them apart.
const char* FollowName(FollowUs::TypeOfFollow type) {
    switch (type) {
        case FollowUs::TypeOfFollow::Facebook: return "FollowUsFacebook";
        case FollowUs::TypeOfFollow::Website: return "FollowUsWebsite";
        case FollowUs::TypeOfFollow::Twitter: return "FollowUsTwitter";
        case FollowUs::TypeOfFollow::GooglePlus: return "FollowUsGooglePlus";
    }
    return "FollowUs";
}

}  // namespace

// --- pieces -----------------------------------------------------------------------------------

GameObject* UIBuilders::Picture(const std::string& name, GameObject* parent, glm::vec3 position, const char* sprite,
                                glm::vec2 size) {
    // Opens no batch of its own, so the caller must hold one if the hooks are to wait for the
    // fields set below. A null parent is allowed: MakeMenuRoom passes one for its backdrop.
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = position;
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    renderer->size = size;
    return object;
}

// Builds a text with an outline. Words that carry an id also get a LocalizedText, while words
// without one, such as a stage number or an empty caption, stay exactly as passed in.
engine::Text* UIBuilders::Label(const std::string& name, GameObject* parent, glm::vec3 position,
                                const Words& text, float fontSize, engine::Color color,
                                engine::TextAnchor alignment) {
    Batch batch;  // the id is in place before the localized text looks it up
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = position;
    auto* label = object->AddComponent<engine::Text>();
    // The literal text is set even when there is an id, so the label has words of its own before
    // any localized text is looked up.
    label->text = text.text;
    if (!text.id.empty()) object->AddComponent<LocalizedText>()->resourceId = text.id;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // MakeCountdown fetches this outline and recolours it without a null check, so a label must go
    // on having one.
    auto* outline = object->AddComponent<engine::Outline>();
    outline->effectColor = INK.WithAlpha(0.9f);
    // The outline grows with the letters: a font size of 0.5 gives an offset of 0.04 on both axes,
    // and the countdown's 1.0 gives 0.08.
    outline->effectDistance = glm::vec2(fontSize * 0.08f);
    return label;
}

// Makes the touchable base shared by the buttons: picture, touch area and gestures. It adds no
// component that reacts to a tap, so the caller adds that one, and the caller also holds the
// batch. A null sprite gives a bare object whose look comes from child pictures, as with the stage
// buttons and the toggles.
GameObject* UIBuilders::ButtonObject(const std::string& name, GameObject* parent, glm::vec3 position,
                                     const char* sprite, glm::vec2 size) {
    GameObject* object = sprite ? Picture(name, parent, position, sprite, size) : GameObject::Create(name, parent);
    // Needed for the bare object, which has no position yet; after Picture it only writes the same
    // value again.
    object->transform.localPosition = position;
    // The touch area follows the size argument and not the children, so captions, stars or glows
    // that reach past it don't widen it.
    object->AddComponent<engine::BoxCollider2D>()->size = size;
    // The three gestures are on the object before the caller adds its button component, so that
    // component finds them in place from the start.
    object->AddComponent<engine::PressGesture>();
    object->AddComponent<engine::ReleaseGesture>();
    object->AddComponent<engine::PanGesture>();
    return object;
}

// --- buttons ----------------------------------------------------------------------------------

UIButtonClick* UIBuilders::ActionButton(const std::string& name, GameObject* parent, glm::vec3 position,
                                        GuiActions action, const Words& caption, bool magenta, glm::vec2 size) {
    Batch batch;
    GameObject* object = ButtonObject(name, parent, position,
                                      magenta ? "sprites/ui/button_pill_magenta" : "sprites/ui/button_pill", size);
    // The caption is scaled from the button's height: the 0.7 high buttons of the settings panel
    // get a font size of 0.294. The width isn't considered, so a long caption on a narrow button
    // needs checking by eye.
    Label("Caption", object, {0.0f, 0.04f, 0.0f}, caption, size.y * 0.42f);
    auto* button = object->AddComponent<UIButtonClick>();
    // Set while the batch is still open, so the action is known before the button's creation hooks
    // run.
    button->buttonClickAction = action;
    return button;
}

UIButtonClick* UIBuilders::CloseButton(const std::string& name, GameObject* parent, glm::vec3 position,
                                       GuiActions action) {
    Batch batch;
    GameObject* object = ButtonObject(name, parent, position, "sprites/ui/button_close", {0.8f, 0.8f});
    auto* button = object->AddComponent<UIButtonClick>();
    button->buttonClickAction = action;
    return button;
}

UILevelButton* UIBuilders::LevelButton(GameObject* parent, int level, glm::vec3 position) {
    Batch batch;
    // The level number goes into the object's name, "LevelBtn3" for level 3, and is not handed to
    // the component here. Keep the name's form when changing this.
    GameObject* object =
        ButtonObject("LevelBtn" + std::to_string(level), parent, position, "sprites/ui/level_button", {4.6f, 1.1f});
    // Left empty and without an id, so no LocalizedText is attached that could compete with
    // whatever fills the label in later.
    Label("Label", object, {-1.35f, 0.03f, 0.0f}, "", 0.44f, TEXT, engine::TextAnchor::MiddleLeft);
    return object->AddComponent<UILevelButton>();
}

UIStageButton* UIBuilders::StageButton(GameObject* parent, int stage, glm::vec3 position) {
    Batch batch;
    // No sprite of its own: the object is a 1.5 by 1.5 touch area, and the On and Off pictures of
    // the same size supply the look. Both are active as built.
    GameObject* object = ButtonObject("Stage" + std::to_string(stage), parent, position, nullptr, {1.5f, 1.5f});
    GameObject* on = Picture("On", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/stage_on", {1.5f, 1.5f});
    // A child of On, not of the button, so the number disappears together with the On picture.
    Label("Number", on, {0.0f, 0.02f, 0.0f}, std::to_string(stage), 0.7f, YELLOW);
    Picture("Off", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/stage_off", {1.5f, 1.5f});
    // The button's lower edge is at -0.75. The outer stars are 0.5 high and centred at -0.92, so
    // they reach up to -0.67 and overlap it by 0.08; the middle one tops out at -0.77, just below
    // the edge. The stars thus lie almost wholly outside the touch area.
    const glm::vec3 starPositions[3] = {{-0.52f, -0.92f, 0.0f}, {0.0f, -1.02f, 0.0f}, {0.52f, -0.92f, 0.0f}};
    for (int i = 0; i < 3; ++i) {
        // The names count from zero: Star00, Star01 and Star02, from left to right.
        Picture("Star0" + std::to_string(i), object, starPositions[i], "sprites/ui/star", {0.5f, 0.5f});
    }
    return object->AddComponent<UIStageButton>();
}

UIAudioBackgroundButton* UIBuilders::AudioBackgroundButton(GameObject* parent, int level, glm::vec3 position) {
    Batch batch;
    GameObject* object =
        ButtonObject("Lvl" + std::to_string(level) + "Song", parent, position, "sprites/ui/audio_button", {4.2f, 1.1f});
    // On and Off are 0.2 larger than the button both ways, so they stand out 0.1 on each side
    // while the touch area stays 4.2 by 1.1.
    Picture("On", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/audio_on", {4.4f, 1.3f});
    Picture("Off", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/audio_off", {4.4f, 1.3f});
    Label("Title", object, {-1.05f, 0.03f, 0.0f}, "", 0.42f, TEXT, engine::TextAnchor::MiddleLeft);
    return object->AddComponent<UIAudioBackgroundButton>();
}

UISettingsButton* UIBuilders::SettingsToggle(const std::string& name, GameObject* parent, glm::vec3 position,
                                             SettingsValuesNames setting, const Words& caption) {
    Batch batch;
    GameObject* object = ButtonObject(name, parent, position, nullptr, {1.6f, 0.8f});
    Picture("On", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/toggle_on", {1.6f, 0.8f});
    Picture("Off", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/toggle_off", {1.6f, 0.8f});
    // The caption starts 4.3 to the left of the toggle's centre, while the touch area ends at 0.8,
    // so a tap on the start of the caption doesn't hit the toggle.
    Label("Caption", object, {-4.3f, 0.02f, 0.0f}, caption, 0.34f, TEXT, engine::TextAnchor::MiddleLeft);
    auto* toggle = object->AddComponent<UISettingsButton>();
    // The setting must be chosen before the batch closes, so that the toggle's creation hooks
    // already see which value it stands for.
    toggle->settingsValueName = setting;
    return toggle;
}

UIPlayButton* UIBuilders::PlayButton(GameObject* parent, glm::vec3 position, GuiActions action) {
    Batch batch;
    GameObject* object = ButtonObject("PlayButton", parent, position, "sprites/ui/play_button", {5.0f, 5.0f});
    auto* button = object->AddComponent<UIPlayButton>();
    button->buttonClickAction = action;
    return button;
}

UIBonusesButton* UIBuilders::BonusesButton(GameObject* parent, glm::vec3 position) {
    Batch batch;
    GameObject* object = ButtonObject("BonusesButton", parent, position, "sprites/ui/bonus_frame", {1.6f, 1.6f});
    // The four bonus pictures lie on top of one another and are all active as built. They are told
    // apart by name, so a renamed picture must be renamed wherever it is looked up.
    Picture("3MoreLives", object, {0.0f, 0.05f, 0.0f}, "sprites/ui/bonus_3_more_lives", {1.15f, 1.15f});
    Picture("6MoreLives", object, {0.0f, 0.05f, 0.0f}, "sprites/ui/bonus_6_more_lives", {1.15f, 1.15f});
    Picture("AutoPlayer", object, {0.0f, 0.05f, 0.0f}, "sprites/ui/bonus_auto_player", {1.15f, 1.15f});
    Picture("ComboBooster", object, {0.0f, 0.05f, 0.0f}, "sprites/ui/bonus_combo_booster", {1.15f, 1.15f});
    return object->AddComponent<UIBonusesButton>();
}

UIRewardedAdsButton* UIBuilders::RewardedAdsButton(const std::string& name, GameObject* parent, glm::vec3 position,
                                                   RewardKind kind, const Words& caption) {
    Batch batch;
    GameObject* object = ButtonObject(name, parent, position, "sprites/ui/rewarded_ad_button", {3.0f, 0.92f});
    Label("Caption", object, {0.3f, 0.04f, 0.0f}, caption, 0.36f, YELLOW);
    auto* button = object->AddComponent<UIRewardedAdsButton>();
    button->RewardKind = kind;
    return button;
}

UIFollowUsButton* UIBuilders::FollowUsButton(GameObject* parent, glm::vec3 position, FollowUs::TypeOfFollow type) {
    Batch batch;
    // Name, picture and the component's Type all derive from the same argument, so they can't
    // disagree.
    GameObject* object = ButtonObject(FollowName(type), parent, position, FollowSprite(type), {1.1f, 1.1f});
    auto* button = object->AddComponent<UIFollowUsButton>();
    button->Type = type;
    return button;
}

UIExternalAdButon* UIBuilders::ExternalAdButton(GameObject* parent, glm::vec3 position) {
    Batch batch;
    GameObject* object =
        ButtonObject("ExternalAdButton", parent, position, "sprites/ui/external_ad_button", {1.8f, 1.8f});
    auto* button = object->AddComponent<UIExternalAdButon>();
    button->buttonClickAction = GuiActions::ExternalAd;
    return button;
}

// --- popups -----------------------------------------------------------------------------------

UIBuilders::PopupFrame UIBuilders::MakePopupFrame(const std::string& name, GameObject* parent, glm::vec2 panelSize) {
    // Builds root, then Background and FullScreenPopup beside each other, then Back and Canvas
    // inside the latter. The root stays active while both children start switched off, so a
    // component on the root can bring them up.
    Batch batch;
    GameObject* root = GameObject::Create(name, parent);
    // First child, so it is drawn under the panel; its touch area keeps touches off the scene.
    GameObject* background = Picture("Background", root, {0.0f, 0.0f, 0.0f}, "sprites/ui/popup_dimmer", FULL_SCREEN);
    background->GetComponent<engine::SpriteRenderer>()->color = DIMMER;
    background->AddComponent<engine::BoxCollider2D>()->size = FULL_SCREEN;
    background->SetActive(false);
    GameObject* panel = GameObject::Create("FullScreenPopup", root);
    // The panel starts at zero scale as well as inactive, so showing it takes both steps:
    // switching it on and scaling it up. Back and Canvas hang below it, so the content scales
    // along.
    panel->transform.localScale = glm::vec3(0.0f);
    panel->SetActive(false);
    GameObject* back = Picture("Back", panel, {0.0f, 0.0f, 0.0f}, "sprites/ui/popup_panel", panelSize);
    GameObject* canvas = GameObject::Create("Canvas", back);
    // Callers hang their content on the canvas and their controlling component on the root.
    return {root, canvas};
}

InfoPopup* UIBuilders::MakeInfoPopup(GameObject* parent, GuiActions closeAction) {
    Batch batch;
    // The three parts made below share this canvas and overlap. InfoPart is left active while
    // DemoPart and RescuePart are switched off, so whoever shows one part must hide the others.
    const PopupFrame frame = MakePopupFrame("InfoPopup", parent, {8.4f, 5.0f});

    GameObject* info = GameObject::Create("InfoPart", frame.canvas);
    engine::Text* text = Label("Text", info, {0.0f, 0.55f, 0.0f}, "", 0.42f);
    // The text box is 7.0 wide in a panel of 8.4, which leaves 0.7 on either side. It reaches down
    // to -0.75, clear of the button centred at -1.55.
    text->gameObject()->AddComponent<engine::RectTransform>()->size = {7.0f, 2.6f};
    // closeAction goes to this button alone; the buttons in the rescue part have fixed actions of
    // their own.
    ActionButton("OkButton", info, {0.0f, -1.55f, 0.0f}, closeAction, {"OK", "common.ok"});

    GameObject* demo = GameObject::Create("DemoPart", frame.canvas);
    Label("Title", demo, {0.0f, 1.3f, 0.0f}, {"DEMO", "info.demo.title"}, 0.62f, YELLOW);
    engine::Text* demoText =
        Label("Text", demo, {0.0f, -0.1f, 0.0f}, {"The drums play themselves: sit back and watch.", "info.demo.text"}, 0.4f);
    demoText->gameObject()->AddComponent<engine::RectTransform>()->size = {7.0f, 1.6f};
    demo->SetActive(false);

    GameObject* rescue = GameObject::Create("RescuePart", frame.canvas);
    Label("Title", rescue, {0.0f, 1.55f, 0.0f}, {"SECOND CHANCE", "info.rescue.title"}, 0.56f, MAGENTA);
    engine::Text* rescueText =
        Label("Text", rescue, {0.0f, 0.35f, 0.0f}, {"Watch a short video and play on from your last notes.", "info.rescue.text"}, 0.4f);
    rescueText->gameObject()->AddComponent<engine::RectTransform>()->size = {7.0f, 1.4f};
    {
        // Uses the rewarded button's picture but carries a plain UIButtonClick, so a tap goes out
        // as the RescueAd action and no RewardKind is involved.
        GameObject* watch =
            ButtonObject("WatchButton", rescue, {0.0f, -1.45f, 0.0f}, "sprites/ui/rewarded_ad_button", {3.0f, 0.92f});
        Label("Caption", watch, {0.3f, 0.04f, 0.0f}, {"WATCH", "info.rescue.watch"}, 0.38f, YELLOW);
        watch->AddComponent<UIButtonClick>()->buttonClickAction = GuiActions::RescueAd;
    }
    // The 0.8 wide button ends at 4.15 across and 2.45 up, 0.05 inside the corner of the 8.4 by
    // 5.0 panel. A new panel size means moving it.
    CloseButton("CloseButton", rescue, {3.75f, 2.05f, 0.0f}, GuiActions::CloseRescue);
    rescue->SetActive(false);

    return frame.root->AddComponent<InfoPopup>();
}

// --- fader ------------------------------------------------------------------------------------

ScreenFader* UIBuilders::MakeScreenFader(GameObject* parent) {
    Batch batch;
    GameObject* root = GameObject::Create("ScreenFader", parent);
    root->transform.localPosition = {0.0f, 0.0f, -95.0f};  // in front of every popup
    GameObject* fader = Picture("fader", root, {0.0f, 0.0f, 0.0f}, "sprites/ui/fader", FULL_SCREEN);
    // No more taps once a level is on its way.
    fader->AddComponent<engine::BoxCollider2D>()->size = FULL_SCREEN;
    GameObject* icons = GameObject::Create("icons", root);
    // Each word serves as both the object's name and the end of its sprite path, so a new icon
    // needs art named to match.
    for (const char* icon : {"drum", "sticks", "cymbal"}) {
        const std::string name = icon;
        // The path is a temporary string that ends with this statement, so nothing may keep the
        // pointer. The icons start switched off, and one has to be activated to be seen.
        Picture(name, icons, {0.0f, 0.0f, 0.0f}, ("sprites/ui/fader_icon_" + name).c_str(), {2.6f, 2.6f})
            ->SetActive(false);
    }
    auto* component = root->AddComponent<ScreenFader>();
    // Switched off before the batch closes, so neither the picture nor its touch area is active
    // when the maker returns.
    root->SetActive(false);
    return component;
}

// --- countdown --------------------------------------------------------------------------------

CounterDownController* UIBuilders::MakeCountdown(GameObject* parent, glm::vec3 position) {
    Batch batch;
    GameObject* root = GameObject::Create("CounterDown", parent);
    root->transform.localPosition = position;
    GameObject* object = GameObject::Create("Object", root);
    // Burst and number sit under Object, which is switched off below, while the root with the
    // controller stays active. Hiding the countdown therefore doesn't switch off the component
    // that runs it.
    Picture("Burst", object, {0.0f, 0.0f, 0.0f}, "sprites/ui/countdown_burst", {3.0f, 3.0f});
    engine::Text* label = Label("Count", object, {0.0f, 0.05f, 0.0f}, "3", 1.0f, YELLOW);
    // Replaces the dark outline that Label gives by default; the offset stays as Label worked it
    // out.
    label->gameObject()->GetComponent<engine::Outline>()->effectColor = MAGENTA;
    object->SetActive(false);
    return root->AddComponent<CounterDownController>();
}

// --- settings panel ---------------------------------------------------------------------------

namespace {

// Builds one row of the settings panel. The group and name arguments become the last two steps of
// the path by which SettingsPanel looks the slider up, such as AudioVolume/AudioSlider, so they
// must change together with that lookup.
void VolumeSlider(GameObject* canvas, const char* group, const char* name, const UIBuilders::Words& caption,
                  float y) {
    GameObject* row = GameObject::Create(group, canvas);
    row->transform.localPosition = {2.6f, y, 0.0f};
    UIBuilders::Label("Caption", row, {-2.55f, 0.42f, 0.0f}, caption, 0.32f, UIBuilders::CYAN,
                      engine::TextAnchor::MiddleLeft);
    // Fill and knob are children of the track, so their positions are relative to its centre and
    // they move with the row.
    GameObject* track = UIBuilders::Picture(name, row, {0.0f, -0.12f, 0.0f}, "sprites/ui/slider_track", {4.8f, 0.42f});
    GameObject* fill = UIBuilders::Picture("Fill", track, {0.0f, 0.0f, 0.0f}, "sprites/ui/slider_fill", {4.6f, 0.26f});
    GameObject* knob =
        UIBuilders::Picture("Handle", track, {0.0f, 0.0f, 0.0f}, "sprites/ui/slider_knob", {0.64f, 0.64f});
    auto* slider = track->AddComponent<engine::Slider>();
    // Slightly shorter than the 4.8 wide track and the 4.6 wide fill. It is a separate number, so
    // resizing the art doesn't adjust it.
    slider->length = 4.5f;
    slider->handle = knob;
    slider->fill = fill->GetComponent<engine::SpriteRenderer>();
}

}  // namespace

GameObject* UIBuilders::MakeMenuRoom(engine::Color tint) {
    constexpr glm::vec2 ART_SIZE{17.8f, 10.0f};  // the backdrop's own proportions, 16:9
    engine::Camera::Create()->backgroundColor = engine::Color::FromHex(0x07060f);
    GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();
    // The backdrop gets its fitted size at once through SizeFor, and the BackdropFitter receives
    // the same ART_SIZE, so both work from the same proportions. Its z of 10 puts it behind things
    // at 0, as smaller values are nearer: the fader stands at -95.
    GameObject* backdrop =
        Picture("Backdrop", nullptr, {0.0f, 0.0f, 10.0f}, "sprites/menu/backdrop", BackdropFitter::SizeFor(ART_SIZE));
    backdrop->AddComponent<BackdropFitter>()->artSize = ART_SIZE;
    backdrop->GetComponent<engine::SpriteRenderer>()->color = tint;
    return backdrop;
}

namespace {
// The panel's extra button maker in the engine context.
struct PanelButtonState {
    // Tested before it is called, so a panel built without a maker simply has no extra button.
    UIBuilders::PanelButtonMaker make;
};
}  // namespace

// Takes effect for panels built afterwards, so it must be called before MakeSettingsPanel. A
// second call replaces the first maker, and panels already built keep what they have.
void UIBuilders::SetPanelButtonMaker(PanelButtonMaker make) { engine::Context<PanelButtonState>().make = std::move(make); }

SettingsPanel* UIBuilders::MakeSettingsPanel(GameObject* parent, bool withMainMenuButton) {
    Batch batch;
    GameObject* root = GameObject::Create("SettingsPanel", parent);

    // "UISettingsButton" is here the name of the object that opens the panel, and its component is
    // a UIButtonClick. The class UISettingsButton belongs to the toggles further down.
    GameObject* button =
        ButtonObject("UISettingsButton", root, {0.0f, 0.0f, 0.0f}, "sprites/ui/settings_button", {1.2f, 1.2f});
    button->AddComponent<UIButtonClick>()->buttonClickAction = GuiActions::ShowSettings;
    PlaceOnScreen(button, HorizontalEdge::TOP, VerticalEdge::LEFT, 0.25f, 0.25f);

    // The panel hangs on the button, so it inherits the button's place in the corner, and its own
    // position is an offset from there.
    GameObject* panel = GameObject::Create("Panel", button);
    // The same numbers as SettingsPanel::hidePosition, so the first slide starts where later ones
    // end. The open position differs in x alone, -0.04 instead of -10, which makes the slide
    // purely sideways. Change the two together.
    panel->transform.localPosition = {-10.0f, 0.0f, -10.0f};  // the panel's closed place
    GameObject* canvas = GameObject::Create("Canvas", panel);
    // Centre and size give an area from -0.6 to 5.8 across and from -7.45 to 0.75 up. The rows
    // below are placed by hand within these bounds.
    GameObject* back = Picture("Back", canvas, {2.6f, -3.35f, 0.0f}, "sprites/ui/settings_panel", {6.4f, 8.2f});
    back->AddComponent<engine::BoxCollider2D>()->size = {6.4f, 8.2f};  // touches stay on the panel
    Label("Title", canvas, {2.3f, 0.02f, 0.0f}, {"SETTINGS", "settings.title"}, 0.5f, YELLOW);
    CloseButton("HideButton", canvas, {5.15f, 0.05f, 0.0f}, GuiActions::HideSettings);

    // The rows are 1.2 apart. The group and slider names are the ones SettingsPanel looks up.
    VolumeSlider(canvas, "AudioVolume", "AudioSlider", {"MUSIC", "settings.music"}, -1.05f);
    VolumeSlider(canvas, "DrumsVolume", "DrumsSlider", {"DRUMS", "settings.drums"}, -2.25f);
    VolumeSlider(canvas, "EffectVolume", "EffectSlider", {"EFFECTS", "settings.effects"}, -3.45f);

    // The toggles are 0.8 high and 0.85 apart, which leaves a gap of 0.05 between their touch
    // areas. Their captions start at 4.55 - 4.3 = 0.25, inside the panel's left edge.
    SettingsToggle("VibrationsToggle", canvas, {4.55f, -4.45f, 0.0f}, SettingsValuesNames::Vibrations,
                   {"VIBRATION", "settings.vibration"});
    SettingsToggle("EffectsToggle", canvas, {4.55f, -5.3f, 0.0f}, SettingsValuesNames::Effects,
                   {"LIGHT SHOW", "settings.light_show"});
    SettingsToggle("MenuMusicToggle", canvas, {4.55f, -6.15f, 0.0f}, SettingsValuesNames::MenuMusic,
                   {"MENU MUSIC", "settings.menu_music"});

    // Shared by the bottom row. At 0.7 high the buttons end at -7.3, which is 0.15 above the
    // panel's lower edge. The left one covers 0 to 2.5 and the right one 2.75 to 5.25.
    const float buttonsY = -6.95f;
    ActionButton("PrivacyButton", canvas, {1.25f, buttonsY, 0.0f}, GuiActions::ResetAdsPreferences,
                 {"PRIVACY", "settings.privacy"}, false, {2.5f, 0.7f});
    // The menu button and the extra button compete for the same place, so the registered maker is
    // called only when no menu button is wanted.
    if (withMainMenuButton) {
        ActionButton("MenuButton", canvas, {4.0f, buttonsY, 0.0f}, GuiActions::MainMenu, {"MENU", "settings.menu"}, true,
                     {2.5f, 0.7f});
    } else if (const PanelButtonMaker& make = engine::Context<PanelButtonState>().make) {
        make(canvas, {4.0f, buttonsY, 0.0f});
    }
    panel->SetActive(false);

    // Hangs on the root beside the button, not under it, so it has its own place on the screen and
    // can be shown while the panel is closed.
    GameObject* info = Picture("InfoPanel", root, {0.0f, 0.0f, 0.0f}, "sprites/ui/info_label", {4.4f, 0.9f});
    GameObject* infoCanvas = GameObject::Create("Canvas", info);
    Label("StageText", infoCanvas, {-1.0f, 0.04f, 0.0f}, {"LEVEL", "common.level"}, 0.36f, CYAN);
    Label("PartText", infoCanvas, {1.0f, 0.04f, 0.0f}, {"STAGE", "common.stage"}, 0.36f, YELLOW);
    info->AddComponent<InfoPanel>();
    PlaceOnScreen(info, HorizontalEdge::TOP, VerticalEdge::CENTER, 0.25f, 0.0f);
    info->SetActive(false);  // the panel shows it in career and demo levels once the scene loads

    // Added last, when the button, sliders and InfoPanel that it looks up at creation already
    // exist.
    return root->AddComponent<SettingsPanel>();
}

// --- placement --------------------------------------------------------------------------------

ScreenRelativePosition* UIBuilders::PlaceOnScreen(GameObject* object, HorizontalEdge horizontal, VerticalEdge vertical,
                                                  float horizontalMargin, float verticalMargin,
                                                  bool enabledWhilePlaying) {
    // Opens no batch: the calls in this file come from a maker that holds one, so the edges and
    // margins below are set before the creation hooks run.
    auto* place = object->AddComponent<ScreenRelativePosition>();
    place->horizontalEdge = horizontal;
    place->verticalEdge = vertical;
    place->horizontalMargin = horizontalMargin;
    place->verticalMargin = verticalMargin;
    place->enabledWhilePlaying = enabledWhilePlaying;
    return place;
}
