// MoreAppsGUI: building the carousel from the tracker's list or the fallback list.
#include "src/moreapps/more_apps_gui.h"

#include "engine/input/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "src/screens/focus_navigator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/link_service.h"
#include "engine/resources/templates.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/ui_base_button.h"
#include "src/moreapps/default_apps.h"
#include "src/screens/settings_panel.h"

void MoreAppsGUI::Awake() {
    orvaneApi = OrvaneApi::Instance();
    appInstaller = orvaneApi->Installer();
    settingsPanel = engine::FindObjectOfType<SettingsPanel>();
    list = engine::FindObjectOfType<MoreAppsArcHorizontalList>();
    StartRoutine(checkListItems());
    if (appInstaller->IsReady()) {
        CampaignerReady();
        return;
    }
    // The tracker outlives this screen: its callbacks reach the screen only while it exists.
    engine::Ref<MoreAppsGUI> self = this;
    appInstaller->SetOnInstallerReady([self] {
        if (MoreAppsGUI* gui = self.Get()) gui->CampaignerReady();
    });
    appInstaller->SetOnError([self](Errors error) {
        if (MoreAppsGUI* gui = self.Get()) gui->CampaignerError(error);
    });
    callbacksSet = true;
}

void MoreAppsGUI::OnEnable() {
    layer.Open(gameObject(), engine::LayerKind::Screen);
    FocusNavigator::Ensure();
    JoinFocus();
    clicks = UIBaseButton::ButtonClicked.Subscribe(
        [this](UIBaseButton* sender, const EventArgs& args) { OnButtonClicked(sender, args); });
}

void MoreAppsGUI::OnDisable() {
    LeaveFocus();
    layer.Close();
    clicks.Reset();
}

void MoreAppsGUI::OnDestroy() {
    // A catalogue answer arriving after the player left must find no handler of ours.
    if (callbacksSet) prepareToGenerateDefaultList();
    iconSubscriptions.clear();
}

void MoreAppsGUI::CampaignerReady() {
    // Without an answer there is nothing to wait for: the screen's own list shows at once.
    AppInstaller* tracker = appInstaller.Get();
    if (tracker && tracker->Unanswered() && tracker->Apps().size() < 2) {
        prepareToGenerateDefaultList();
        generateDefaultList();
        return;
    }
    initAppInfo();
}

void MoreAppsGUI::CampaignerError(Errors) {}

engine::Routine MoreAppsGUI::checkListItems() {
    co_await engine::Seconds{DEFAULT_LIST_DELAY};
    MoreAppsArcHorizontalList* carousel = list.Get();
    if (carousel && carousel->ListChildCounts() <= 1) {
        prepareToGenerateDefaultList();
        generateDefaultList();
    }
}

void MoreAppsGUI::prepareToGenerateDefaultList() {
    callbacksSet = false;
    AppInstaller* tracker = appInstaller.Get();
    if (!tracker) return;
    tracker->SetOnInstallerReady(nullptr);
    tracker->SetOnError(nullptr);
}

void MoreAppsGUI::generateDefaultList() {
    const DefaultApps* defaults = engine::FindObjectOfType<DefaultApps>();
    apps = defaults ? defaults->Apps : std::vector<SimpleAppInfo>{};
    if (!defaults) engine::Log::Warning("more apps: the scene has no default apps");
    StartRoutine(createListAsync());
}

void MoreAppsGUI::initAppInfo() {
    apps.clear();
    iconSubscriptions.clear();
    AppInstaller* tracker = appInstaller.Get();
    OrvaneApi* api = orvaneApi.Get();
    if (!tracker || !api) return;
    for (const auto& app : tracker->Apps()) {
        iconSubscriptions.push_back(
            app->OnIconWasLoaded.Subscribe([this](AppInfo* sender) { AppInstaller_OnImageLoaded(sender); }));
        api->LoadIcon(app, ICON_SIZE);
        apps.emplace_back(app);
    }
    CreateList();
}

void MoreAppsGUI::CreateList() {
    MoreAppsArcHorizontalList* carousel = list.Get();
    if (carousel && carousel->ListChildCounts() == 0) StartRoutine(createListAsync());
}

engine::Routine MoreAppsGUI::createListAsync() {
    MoreAppsArcHorizontalList* carousel = list.Get();
    if (!carousel) co_return;
    // A copy: the list of entries may be replaced while the items go up one per frame.
    const std::vector<SimpleAppInfo> entries = apps;
    itemsList.clear();
    carousel->ClearList();
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass doubles a pair (A, B, A, B) so that it can wrap around.
        if (pass == 1) {
            const int count = carousel->ListChildCounts();
            if (count != 0 && count != 2) break;
        }
        for (const SimpleAppInfo& entry : entries) {
            engine::GameObject* object = engine::Templates::Instantiate(ITEM_TEMPLATE);
            auto* item = object ? object->GetComponent<MoreAppsItem>() : nullptr;
            if (!item) {
                engine::Log::Error(engine::Log::Cat("more apps: the template ", ITEM_TEMPLATE, " has no MoreAppsItem"));
                co_return;
            }
            item->SetSimpleAppInfo(entry);
            carousel->AddElementToList(object);
            itemsList.emplace_back(item);
            co_await engine::EndOfFrame{};
        }
    }
    co_await engine::Seconds{0.5};
    carousel->RebuildList();
    // Every icon is asked for again now that the items are there to take it.
    initAppInfo();
}

void MoreAppsGUI::AppInstaller_OnImageLoaded(AppInfo* sender) {
    if (sender) RefreshList(sender);
}

void MoreAppsGUI::RefreshList(const AppInfo* app) {
    for (auto& ref : itemsList) {
        MoreAppsItem* item = ref.Get();
        if (!item || item->GetSimpleAppInfo().AppInfo().get() != app) continue;
        item->SetIconSprite(app->IconSprite());
    }
}

void MoreAppsGUI::Update() {
    if (layer.BackPressed()) BackAction();
}

// --- the carousel as one control of the focus ---

engine::GameObject* MoreAppsGUI::FocusObject() {
    MoreAppsArcHorizontalList* carousel = list.Get();
    return carousel ? carousel->gameObject() : nullptr;
}

bool MoreAppsGUI::CanFocus() {
    MoreAppsArcHorizontalList* carousel = list.Get();
    return carousel && carousel->isActiveAndEnabled() && carousel->CentreItem();
}

engine::Bounds MoreAppsGUI::FocusBounds() {
    engine::GameObject* centre = list ? list->CentreItem() : nullptr;
    if (auto* area = centre ? centre->GetComponentInChildren<engine::Collider2D>() : nullptr) return area->bounds();
    if (auto* picture = centre ? centre->GetComponentInChildren<engine::SpriteRenderer>() : nullptr)
        return picture->bounds();
    return Focusable::FocusBounds();
}

bool MoreAppsGUI::Steer(Direction direction) {
    MoreAppsArcHorizontalList* carousel = list.Get();
    if (!carousel || (direction != Direction::Left && direction != Direction::Right)) return false;
    carousel->MoveByItems(direction == Direction::Right ? 1 : -1);
    return true;
}

void MoreAppsGUI::Press(bool down) {
    if (!down) return;
    engine::GameObject* centre = list ? list->CentreItem() : nullptr;
    if (auto* item = centre ? centre->GetComponent<MoreAppsItem>() : nullptr)
        engine::platform::LinkService::Open(item->GetSimpleAppInfo().URL);
}

void MoreAppsGUI::BackAction() {
    if (SettingsPanel* panel = settingsPanel.Get(); panel && panel->IsActive()) {
        panel->Hide();
        return;
    }
    if (GameManager* manager = GameManager::Instance()) manager->LoadMainMenu();
}

void MoreAppsGUI::OnButtonClicked(UIBaseButton* sender, const EventArgs&) {
    // The screen's own back button, for a touch screen without a back key.
    if (!sender || sender->buttonClickAction != GUIModel::GuiActions::MenuBack) return;
    BackAction();
    if (GameController* controller = GameController::Instance()) controller->PlayButtonSound();
}
