// BuildingBlocksGallery: the pages, what each shows when it comes on screen, and the pager.
//
// Index: the pager (internal component), page 1 menu buttons, page 2 controls, page 3 settings
// panel / countdown / placement, page 4 popups and fader, Build.
#include "src/scenes/building_blocks_gallery.h"

#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "src/core/independent_time.h"
#include "src/input/current_save_game.h"
#include "src/input/ui_audio_background_button.h"
#include "src/input/ui_bonuses_button.h"
#include "src/input/ui_play_button.h"
#include "src/input/ui_rewarded_ads_button.h"
#include "src/screens/ui_builders.h"
#include "src/scoring/bonuses_controller.h"
#include "src/screens/counter_down_controller.h"
#include "src/screens/info_popup.h"
#include "src/screens/screen_fader.h"
#include "src/screens/settings_panel.h"

using engine::GameObject;
using engine::Ref;
using UB = UIBuilders;

namespace {

// The save game of the application-state object if there is one; the gallery never makes one
// just to look at it.
SaveGame* LiveSave() {
    GameManager* manager = GameManager::LiveInstance();
    return manager ? &manager->saveGame : nullptr;
}

// --- the pager --------------------------------------------------------------------------------

// Moves the camera from page to page (keys in a window, a timed tour headless), keeps only the
// page on screen active, and tells each page when it comes on screen and every frame while it is.
// It also undoes what the gallery changed in the game's state: the demonstration progress put into
// the save game and the bonus on offer.
class GalleryPager : public engine::Component {
public:
    struct Page {
        float x = 0.0f;
        Ref<GameObject> root;  // null for the engine's own page
        std::function<void()> shown;
        std::function<void(double secondsOnScreen)> tick;
    };

    std::vector<Page> pages;
    bool tour = false;
    // The player's own progress, put back when the gallery closes.
    std::optional<SaveGame> savedProgress;

protected:
    void Start() override { ShowPage(0); }

    void Update() override {
        if (pages.empty()) return;
        onScreen += engine::Time::unscaledDeltaTime;
        tourClock += engine::Time::unscaledDeltaTime;
        const int count = static_cast<int>(pages.size());
        int next = current;
        if (tour) next = static_cast<int>(tourClock / BuildingBlocksGallery::TOUR_SECONDS) % count;
        if (engine::Input::GetKeyDown(engine::Key::Right)) next = (current + 1) % count;
        if (engine::Input::GetKeyDown(engine::Key::Left)) next = (current + count - 1) % count;
        if (next != current) ShowPage(next);
        if (const Page& page = pages[static_cast<size_t>(current)]; page.tick) page.tick(onScreen);
    }

    void OnDestroy() override {
        if (savedProgress) {
            if (SaveGame* save = LiveSave()) *save = *savedProgress;
        }
        BonusesController::currentBonus = BonusesKind::None;
    }

private:
    void ShowPage(int index) {
        // The buttons read the application-state object's save game when they wake; the
        // demonstration progress goes in first, the first time a page of blocks shows.
        if (index > 0 && !savedProgress) PutDemonstrationProgress();
        current = index;
        onScreen = 0.0;
        const Page& page = pages[static_cast<size_t>(index)];
        // The camera first: blocks that keep to the screen's edges place themselves as they wake.
        if (engine::Camera* camera = engine::Camera::main()) {
            camera->transform()->localPosition = {page.x, 0.0f, engine::Camera::DEFAULT_Z};
        }
        for (const Page& other : pages) {
            if (GameObject* root = other.root.Get(); root && &other != &page) root->SetActive(false);
        }
        if (GameObject* root = page.root.Get()) root->SetActive(true);
        if (page.shown) page.shown();
    }

    // Levels 1 to 3 unlocked; in level 1 stage 1 won without a miss, stage 2 with one miss,
    // stage 3 open and never won, stages 4 and 5 locked. Kept in memory only.
    void PutDemonstrationProgress() {
        SaveGame* save = CurrentSaveGame();
        if (!save) return;
        savedProgress = *save;
        save->ResetSettings();
        save->UnlockNextLevel(1);
        save->UnlockNextLevel(2);
        save->UnlockNextStage(1);
        save->UnlockNextStage(1);
        StageObject& first = save->GetStageObject(1, 1);
        first.HighScore = 5200;
        first.LevelBonus = 250;
        StageObject& second = save->GetStageObject(1, 2);
        second.HighScore = 3100;
        second.LevelBonus = 400;
        second.MissesCount = 1;
    }

    int current = -1;
    double onScreen = 0.0;
    double tourClock = 0.0;
};

GameObject* MakePage(int index, const char* title, float headingY = 4.45f) {
    GameObject* root = GameObject::Create("BlocksPage" + std::to_string(index));
    root->transform.localPosition = {BuildingBlocksGallery::PAGE_SPACING * static_cast<float>(index), 0.0f, 0.0f};
    GameObject* backdrop =
        UB::Picture("Backdrop", root, {0.0f, 0.0f, 10.0f}, "sprites/ui/gallery_backdrop", {20.0f, 10.0f});
    backdrop->GetComponent<engine::SpriteRenderer>()->sortingOrder = -10;
    UB::Label("Heading", root, {0.0f, headingY, 0.0f}, title, 0.5f, UB::MAGENTA);
    // In front of the popups' dimmers.
    UB::Label("Hint", root, {0.0f, -4.75f, -97.0f}, "Left / Right: pages", 0.2f, UB::CYAN);
    root->SetActive(false);
    return root;
}

void Caption(GameObject* page, glm::vec3 at, const std::string& text) {
    UB::Label("Caption", page, at, text, 0.24f, UB::CYAN);
}

// --- page 1: level, stage and song buttons -----------------------------------------------------

void BuildMenuButtonsPage(GalleryPager& pager) {
    GameObject* page = MakePage(1, "Menu buttons");
    for (int level = 1; level <= 5; ++level) {
        UB::LevelButton(page, level, {-6.2f, 2.9f - 1.3f * static_cast<float>(level - 1), 0.0f});
    }
    Caption(page, {-6.2f, -3.4f, 0.0f}, "UILevelButton");
    Caption(page, {-6.2f, -3.8f, 0.0f}, "1 to 3 open, 4 and 5 locked");

    const glm::vec2 stageAt[5] = {{-1.7f, 2.35f}, {0.2f, 2.35f}, {2.1f, 2.35f}, {-0.75f, -0.45f}, {1.15f, -0.45f}};
    for (int stage = 1; stage <= 5; ++stage) {
        UB::StageButton(page, stage, {stageAt[stage - 1], 0.0f});
    }
    Caption(page, {0.2f, -2.35f, 0.0f}, "UIStageButton: no miss, one miss,");
    Caption(page, {0.2f, -2.75f, 0.0f}, "never won, locked, locked");

    std::vector<Ref<UIAudioBackgroundButton>> songs;
    for (int level = 1; level <= 5; ++level) {
        songs.emplace_back(
            UB::AudioBackgroundButton(page, level, {6.2f, 2.9f - 1.3f * static_cast<float>(level - 1), 0.0f}));
    }
    Caption(page, {6.2f, -3.4f, 0.0f}, "UIAudioBackgroundButton");
    Caption(page, {6.2f, -3.8f, 0.0f}, "song 2 chosen, 4 and 5 locked");

    pager.pages.push_back({BuildingBlocksGallery::PAGE_SPACING, page,
                           [songs] {
                               if (UIAudioBackgroundButton* chosen = songs[1].Get()) chosen->SetIsActive(true);
                           },
                           nullptr});
}

// --- page 2: the other controls ----------------------------------------------------------------

void BuildControlsPage(GalleryPager& pager) {
    GameObject* page = MakePage(2, "Controls");
    UB::SettingsToggle("VibrationsToggle", page, {-3.7f, 2.9f, 0.0f}, SettingsValuesNames::Vibrations, "VIBRATION");
    UB::SettingsToggle("EffectsToggle", page, {-3.7f, 2.0f, 0.0f}, SettingsValuesNames::Effects, "LIGHT SHOW");
    UB::SettingsToggle("MenuMusicToggle", page, {-3.7f, 1.1f, 0.0f}, SettingsValuesNames::MenuMusic, "MENU MUSIC");
    Caption(page, {-6.0f, 0.3f, 0.0f}, "UISettingsButton: the stored settings");

    UB::RewardedAdsButton("RescueAdButton", page, {-6.0f, -1.0f, 0.0f}, RewardKind::Rescue, "RESCUE");
    UB::RewardedAdsButton("BonusAdButton", page, {-6.0f, -2.15f, 0.0f}, RewardKind::Bonuses, "BONUS");
    Caption(page, {-6.0f, -3.0f, 0.0f}, "UIRewardedAdsButton");

    UIPlayButton* play = UB::PlayButton(page, {0.7f, 1.1f, 0.0f});
    play->transform()->localScale = glm::vec3(0.66f);
    Caption(page, {0.7f, -0.9f, 0.0f}, "UIPlayButton");

    UB::BonusesButton(page, {5.9f, 2.7f, 0.0f});
    Caption(page, {5.9f, 1.65f, 0.0f}, "UIBonusesButton (the offer cycles)");
    const char* icons[4] = {"3_more_lives", "6_more_lives", "auto_player", "combo_booster"};
    const char* names[4] = {"3MoreLives", "6MoreLives", "AutoPlayer", "ComboBooster"};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 at{3.95f + 1.3f * static_cast<float>(i), 0.55f, 0.0f};
        GameObject* frame = UB::Picture(names[i], page, at, "sprites/ui/bonus_frame", {1.1f, 1.1f});
        UB::Picture("Icon", frame, {0.0f, 0.03f, 0.0f}, (std::string("sprites/ui/bonus_") + icons[i]).c_str(),
                    {0.8f, 0.8f});
        UB::Label("Name", frame, {0.0f, -0.75f, 0.0f}, names[i], 0.17f, UB::TEXT);
    }

    const FollowUs::TypeOfFollow kinds[4] = {FollowUs::TypeOfFollow::Facebook, FollowUs::TypeOfFollow::Website,
                                             FollowUs::TypeOfFollow::Twitter, FollowUs::TypeOfFollow::GooglePlus};
    for (int i = 0; i < 4; ++i)
        UB::FollowUsButton(page, {-1.35f + 1.35f * static_cast<float>(i), -2.2f, 0.0f}, kinds[i]);
    Caption(page, {0.7f, -3.1f, 0.0f}, "UIFollowUsButton: four kinds");

    UB::ExternalAdButton(page, {5.9f, -1.9f, 0.0f});
    Caption(page, {5.9f, -3.1f, 0.0f}, "UIExternalAdButon");

    pager.pages.push_back({2.0f * BuildingBlocksGallery::PAGE_SPACING, page, nullptr, [](double seconds) {
                               const auto step = static_cast<int>(std::floor(seconds / 0.5)) % 5;
                               const auto offer = static_cast<BonusesKind>(step);
                               if (offer == BonusesController::currentBonus) return;
                               BonusesController::currentBonus = offer;
                               BonusesController::OnBonusChange.Invoke();
                           }});
}

// --- page 3: the settings panel, the countdown and screen-relative placement -------------------

// A little less than the countdown's five steps.
constexpr double RESTART_SECONDS = 2.2;

void BuildPanelPage(GalleryPager& pager) {
    GameObject* page = MakePage(3, "Settings panel, countdown, screen edges", -3.9f);
    Ref<SettingsPanel> panel = UB::MakeSettingsPanel(page, true);
    Ref<CounterDownController> countdown = UB::MakeCountdown(page, {4.0f, 0.3f, -60.0f});
    Caption(page, {4.0f, -2.4f, 0.0f}, "CounterDownController");

    struct Corner {
        const char* name;
        HorizontalEdge horizontal;
        VerticalEdge vertical;
        glm::vec2 captionAt;
    };
    const Corner corners[3] = {{"TopRight", HorizontalEdge::TOP, VerticalEdge::RIGHT, {-1.6f, 0.0f}},
                               {"BottomRight", HorizontalEdge::BOTTOM, VerticalEdge::RIGHT, {-1.9f, 0.0f}},
                               {"BottomLeft", HorizontalEdge::BOTTOM, VerticalEdge::LEFT, {1.8f, 0.0f}}};
    for (const Corner& corner : corners) {
        GameObject* badge = UB::Picture(corner.name, page, {0.0f, 0.0f, 0.0f}, "sprites/ui/star", {0.7f, 0.7f});
        UB::Label("Edge", badge, {corner.captionAt, 0.0f}, std::string(corner.name) + " 0.3", 0.24f, UB::YELLOW);
        UB::PlaceOnScreen(badge, corner.horizontal, corner.vertical, 0.3f, 0.3f);
    }

    // Started over before "GO!" has ended, so the gallery never resumes a game.
    auto startedAt = std::make_shared<double>(0.0);
    pager.pages.push_back({3.0f * BuildingBlocksGallery::PAGE_SPACING, page,
                           [panel, countdown, startedAt] {
                               if (SettingsPanel* p = panel.Get()) {
                                   if (GameObject* label = p->infoPanel.Get()) label->SetActive(true);
                                   p->Show();
                               }
                               if (CounterDownController* c = countdown.Get()) c->StarCounting(false);
                               *startedAt = 0.0;
                           },
                           [countdown, startedAt](double seconds) {
                               CounterDownController* c = countdown.Get();
                               if (!c || seconds - *startedAt < RESTART_SECONDS) return;
                               *startedAt = seconds;
                               c->StarCounting(false);
                           }});
}

// --- page 4: popups and the fader --------------------------------------------------------------

void BuildPopupsPage(GalleryPager& pager) {
    GameObject* page = MakePage(4, "Popups and the level-load fader");
    const float x = 4.0f * BuildingBlocksGallery::PAGE_SPACING;
    const glm::vec2 cells[4] = {{-4.45f, 1.95f}, {4.45f, 1.95f}, {-4.45f, -2.55f}, {4.45f, -2.55f}};
    constexpr float POPUP_SCALE = 0.75f;

    std::vector<Ref<InfoPopup>> popups;
    for (int i = 0; i < 3; ++i) {
        InfoPopup* popup = UB::MakeInfoPopup(page);
        popup->gameObject()->name = "InfoPopup" + std::to_string(i);
        popup->transform()->localScale = glm::vec3(POPUP_SCALE);
        // The gallery's dimmer covers its cell only, not the whole page.
        const glm::vec2 cell = glm::vec2(8.6f, 4.4f) / POPUP_SCALE;
        if (engine::SpriteRenderer* dimmer = popup->BackgroundSprite()) {
            dimmer->size = cell;
            dimmer->GetComponent<engine::BoxCollider2D>()->size = cell;
        }
        popups.emplace_back(popup);
    }
    Ref<ScreenFader> fader = UB::MakeScreenFader(page);
    fader->transform()->localScale = glm::vec3(0.4f);
    if (GameObject* black = fader->gameObject()->Find("fader")) {
        black->GetComponent<engine::SpriteRenderer>()->size = {17.8f, 10.0f};
        black->GetComponent<engine::BoxCollider2D>()->size = {17.8f, 10.0f};
    }
    // In front of the fader's black.
    UB::Label("FaderCaption", page, {cells[3].x, cells[3].y + 1.65f, -96.0f}, "ScreenFader", 0.24f, UB::CYAN);

    pager.pages.push_back(
        {x, page,
         [popups, fader, cells, x] {
             const InfoPopup::VisiblePart parts[3] = {InfoPopup::VisiblePart::INFO, InfoPopup::VisiblePart::DEMO,
                                                      InfoPopup::VisiblePart::RESCUE};
             for (size_t i = 0; i < popups.size(); ++i) {
                 InfoPopup* popup = popups[i].Get();
                 if (!popup) continue;
                 popup->transform()->SetPosition({x + cells[i].x, cells[i].y, InfoPopup::DEPTH});
                 popup->SetInfo(parts[i], "InfoPopup: a short text for the player, with its OK button.");
                 popup->Show();
             }
             if (ScreenFader* f = fader.Get()) {
                 f->transform()->SetPosition({x + cells[3].x, cells[3].y, -95.0f});
                 f->gameObject()->SetActive(true);
                 f->Show(0.6f);
             }
         },
         nullptr});
}

}  // namespace

void BuildingBlocksGallery::Build(engine::Scene& scene) {
    (void)scene;
    engine::World::BeginBatch();
    GameObject* pagerObject = GameObject::Create("BuildingBlocksPager");
    if (!engine::FindObjectOfType<IndependentTime>(true)) pagerObject->AddComponent<IndependentTime>();
    auto* pager = pagerObject->AddComponent<GalleryPager>();
    pager->tour = engine::Application::headless();
    pager->pages.push_back({0.0f, nullptr, nullptr, nullptr});

    BuildMenuButtonsPage(*pager);
    BuildControlsPage(*pager);
    BuildPanelPage(*pager);
    BuildPopupsPage(*pager);
    engine::World::EndBatch();
}
