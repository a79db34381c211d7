// MoreAppsGUI: runs the more-apps screen. It takes the catalogue client and its tracker (the
// first visit of a run creates them, which starts the one catalogue request), builds one
// carousel item per promoted app once the list is ready, asks for every icon, and three seconds
// after opening replaces a carousel of fewer than two items with the screen's own list. Two apps
// are shown twice (A, B, A, B) so the carousel can wrap around. The back key closes the settings
// panel, or returns to the main menu.
//
// For the keyboard and the gamepad the carousel is one control of the screen's focus: left and
// right turn it by one app, a press opens the app in the middle.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/focusable.h"
#include "engine/input/layer.h"
#include "src/moreapps/app_installer.h"
#include "src/moreapps/more_apps_arc_horizontal_list.h"
#include "src/moreapps/more_apps_item.h"
#include "src/moreapps/orvane_api.h"
#include "src/moreapps/simple_app_info.h"

class SettingsPanel;
class UIBaseButton;
struct EventArgs;

class MoreAppsGUI : public engine::Component, public engine::Focusable {
public:
    // The screen as a layer: the back key reaches it when nothing is open over it.
    engine::Layer layer;
    static constexpr int ICON_SIZE = 300;
    static constexpr const char* ITEM_TEMPLATE = "MoreApps/MoreAppsItem";
    static constexpr double DEFAULT_LIST_DELAY = 3.0;

    engine::Ref<OrvaneApi> orvaneApi;
    engine::Ref<AppInstaller> appInstaller;
    engine::Ref<MoreAppsArcHorizontalList> list;
    engine::Ref<SettingsPanel> settingsPanel;
    std::vector<engine::Ref<MoreAppsItem>> itemsList;
    std::vector<SimpleAppInfo> apps;

    void BackAction();

    engine::GameObject* FocusObject() override;
    bool CanFocus() override;
    engine::Bounds FocusBounds() override;
    bool Steer(Direction direction) override;
    void Press(bool down) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CampaignerReady();
    void CampaignerError(Errors error);
    void initAppInfo();
    void CreateList();
    void prepareToGenerateDefaultList();
    void generateDefaultList();
    engine::Routine checkListItems();
    engine::Routine createListAsync();
    void AddItems(const std::vector<SimpleAppInfo>& entries);
    void AppInstaller_OnImageLoaded(AppInfo* sender);
    void RefreshList(const AppInfo* app);
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    std::vector<engine::Subscription> iconSubscriptions;
    engine::Subscription clicks;
    bool callbacksSet = false;
};
