// The more-apps screen against a real catalogue server: the list and its icons, a second visit,
// the fallback list (one app, no server, a server too slow), doubled pairs, a broken icon, the
// tracker's second update, taps and drags on items, the back key, and the menu's way in.
#include <gtest/gtest.h>

#include "src/screens/focus_navigator.h"

#include "src/persistence/settings.h"
#include "src/screens/settings_panel.h"
#include "tests/src/moreapps/more_apps_fixture.h"

namespace {

using engine::Log;
using engine::LogLevel;

const std::vector<std::string> FALLBACK = {"Pianofall", "Stringfall", "Beat Lab"};

TEST_F(MoreAppsTest, TheServersCatalogueFillsTheCarouselAndItsIconsArrive) {
    WriteCatalogue(App("com.a", "Alpha", "/icons/alpha icon.png") + App("com.b", "Bravo", "/icons/b.png") +
                   App("com.c", "Charlie", "/icons/c.png"));
    WriteIcon("/icons/alpha icon.png", 0xffff0000, 256);
    WriteIcon("/icons/b.png");
    WriteIcon("/icons/c.png");
    Serve();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return tracker()->IsReady(); }));
    ASSERT_TRUE(StepNetUntil([&] {
        const auto items = Items();
        if (items.size() != 3) return false;
        for (MoreAppsItem* item : items) {
            if (!item->Icon() || item->Icon()->name().rfind("icon:", 0) != 0) return false;
        }
        return true;
    }));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    // The path with a space went out percent-encoded; the icon was scaled to 300 x 300.
    EXPECT_GE(server->CountRequests("/icons/alpha%20icon.png"), 1);
    EXPECT_EQ(server->CountRequests("/icons/alpha icon.png"), 0);
    const auto alpha = tracker()->FindApp("com.a");
    ASSERT_TRUE(alpha && alpha->IconTexture());
    EXPECT_EQ(alpha->IconTexture()->width, MoreAppsGUI::ICON_SIZE);
    EXPECT_EQ(alpha->IconTexture()->height, MoreAppsGUI::ICON_SIZE);
    // Past the fallback's moment the catalogue's list stays.
    StepNet(200);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

TEST_F(MoreAppsTest, ASecondVisitBuildsAtOnceWithoutANewCatalogueRequest) {
    WriteCatalogue(App("com.a", "Alpha", "/icons/a.png") + App("com.b", "Bravo", "/icons/b.png") +
                   App("com.c", "Charlie", "/icons/c.png"));
    Serve();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return Items().size() == 3; }));
    // One request from the client for its own entry, one from the tracker for the list.
    const int requests = server->CountRequests(CATALOGUE_PATH);
    EXPECT_EQ(requests, 2);
    const int iconRequests = server->CountRequests("/icons/a.png");

    Open(MainMenuScene::NAME);
    OpenMoreApps();
    StepNet(10);  // one item per frame
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
    StepNet(60);
    EXPECT_EQ(server->CountRequests(CATALOGUE_PATH), requests);
    EXPECT_GT(server->CountRequests("/icons/a.png"), iconRequests);
}

TEST_F(MoreAppsTest, FewerThanTwoItemsAreReplacedByTheFallbackAfterThreeSeconds) {
    struct Case {
        const char* what;
        std::string promoted;
    };
    const Case cases[] = {
        {"one app", App("com.a", "Alpha", "/icons/a.png")},
        {"no app", ""},
    };
    for (const Case& c : cases) {
        WriteCatalogue(c.promoted);
        Serve();
        OpenMoreApps();
        ASSERT_TRUE(StepNetUntil([&] { return tracker()->IsReady(); })) << c.what;
        driver.RunSeconds(2.5);
        EXPECT_NE(ItemNames(), FALLBACK) << c.what;
        driver.RunSeconds(1.0);
        EXPECT_EQ(ItemNames(), FALLBACK) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(MoreAppsTest, TwoAppsAreShownTwiceSoThatTheRowCanWrap) {
    WriteCatalogue(App("com.a", "Alpha", "/icons/a.png") + App("com.b", "Bravo", "/icons/b.png"));
    Serve();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return Items().size() == 4; }));
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Alpha", "Bravo", "Alpha", "Bravo"}));
    driver.RunSeconds(3.5);
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"Alpha", "Bravo", "Alpha", "Bravo"}));
}

TEST_F(MoreAppsTest, ARefusedConnectionShowsTheFallbackListAndNothingBlocks) {
    NoServer();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return tracker()->IsReady(); }, 120));
    EXPECT_TRUE(tracker()->Apps().empty());
    // Nothing to wait for: the screen's own list comes at once, not after the three seconds.
    driver.RunSeconds(1.0);
    EXPECT_EQ(ItemNames(), FALLBACK);
    // Said once, as what it is; no request reads the missing answer as a bad document.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "cannot be reached"), 1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "not XML"), 0);
    driver.RunSeconds(3.2);
    EXPECT_EQ(ItemNames(), FALLBACK);
    // The fallback items keep their packaged icons.
    EXPECT_EQ(CentreItem()->Icon()->name(), "sprites/moreapps/stringfall");
}

TEST_F(MoreAppsTest, AServerPastTheTimeLimitTimesOutAndTheScreenStaysUsable) {
    WriteCatalogue(App("com.a", "Alpha", "/icons/a.png") + App("com.b", "Bravo", "/icons/b.png"));
    Serve(120.0);  // answers only when the server stops
    OpenMoreApps();
    // 61 s of frames pass in far less real time than the server holds its answers back.
    driver.RunSeconds(OrvaneApi::TIME_OUT_LIMIT + 1.0);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "Time out"), 1);
    EXPECT_EQ(Log::Count("Error code: TIME_OUT"), 1);  // the screen had let go of the callbacks by then
    EXPECT_TRUE(tracker()->IsReady());
    EXPECT_EQ(ItemNames(), FALLBACK);
    Back();
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
}

TEST_F(MoreAppsTest, ABrokenIconLeavesTheItemWithItsTemplateIcon) {
    WriteCatalogue(App("com.a", "Alpha", "/icons/broken.png") + App("com.b", "Bravo", "/icons/missing.png") +
                   App("com.c", "Charlie", "/icons/c.png"));
    std::ofstream(folder / "icons/broken.png") << "\x89PNG but not really a picture";
    WriteIcon("/icons/c.png");
    Serve();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return Items().size() == 3 && tracker()->FindApp("com.c")->IconTexture(); }));
    StepNet(60);
    for (MoreAppsItem* item : Items()) {
        const std::string expected = item->GetSimpleAppInfo().Name == "Charlie" ? "icon:com.c" : "sprites/moreapps/placeholder";
        EXPECT_EQ(item->Icon()->name(), expected) << item->GetSimpleAppInfo().Name;
    }
    EXPECT_EQ(tracker()->FindApp("com.a")->IconTexture(), nullptr);
    EXPECT_GE(Log::Count(LogLevel::Warning, "icon of com.a"), 1);
}

TEST_F(MoreAppsTest, ASecondUpdateKeepsStatesAndDropsAppsNoLongerPromotedUnlessInstalled) {
    // A repeated package: both entries are listed, the first is the one the index holds.
    WriteCatalogue(App("com.a", "Alpha", "/a") + App("com.b", "Bravo", "/b") + App("com.c", "Charlie", "/c") +
                   App("com.a", "Alpha again", "/a2"));
    Serve();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return tracker()->IsReady(); }));
    EXPECT_EQ(tracker()->appListForTests().size(), 4u);
    EXPECT_EQ(tracker()->Apps().size(), 3u);
    EXPECT_EQ(tracker()->FindApp("com.a")->AppName(), "Alpha");

    tracker()->FindApp("com.a")->State = AppState::Installed;
    tracker()->FindApp("com.b")->State = AppState::Prepared;
    WriteCatalogue(App("com.b", "Bravo", "/b") + App("com.d", "Delta", "/d"));
    tracker()->UpdateAsync(ResponseFormat::XML);
    ASSERT_TRUE(StepNetUntil([&] { return tracker()->IsReady(); }));
    std::vector<std::string> listed;
    for (const auto& app : tracker()->Apps()) listed.push_back(app->PackageName() + ":" + app->AppName());
    EXPECT_EQ(listed, (std::vector<std::string>{"com.a:Alpha", "com.b:Bravo", "com.d:Delta"}));
    EXPECT_EQ(tracker()->FindApp("com.b")->State, AppState::Prepared);
    EXPECT_EQ(tracker()->FindApp("com.d")->State, AppState::NotInstaled);
    EXPECT_EQ(tracker()->FindApp("com.c"), nullptr);
}

TEST_F(MoreAppsTest, ATapOpensTheItemsLinkAndADragDoesNot) {
    NoServer();
    OpenMoreApps();
    driver.RunSeconds(4.0);
    ASSERT_EQ(ItemNames(), FALLBACK);
    MoreAppsItem* centre = CentreItem();
    const std::string link = centre->GetSimpleAppInfo().URL;
    glm::vec2 at = ScreenOf(centre);
    driver.PointerDown(1, at.x, at.y);
    driver.Step();
    driver.PointerUp(1, at.x, at.y);
    driver.Step();
    ASSERT_EQ(opened, std::vector<std::string>{link});
    // Switched off and on again, the item still opens its link once per tap.
    centre->gameObject()->SetActive(false);
    driver.Step();
    centre->gameObject()->SetActive(true);
    driver.Step();
    driver.PointerDown(1, at.x, at.y);
    driver.Step();
    driver.PointerUp(1, at.x, at.y);
    driver.Step();
    ASSERT_EQ(opened, (std::vector<std::string>{link, link}));
    opened.clear();
    driver.RunSeconds(1.0);

    // A slow drag of a few item widths, lifted where the finger is.
    at = ScreenOf(CentreItem());
    driver.PointerDown(1, at.x, at.y);
    driver.Step();
    for (int i = 1; i <= 20; ++i) {
        driver.PointerMove(1, at.x - 8.0f * i, at.y);
        driver.Step();
    }
    driver.PointerUp(1, at.x - 160.0f, at.y);
    driver.Step();
    driver.RunSeconds(2.0);
    EXPECT_TRUE(opened.empty());
    // The row came to rest with an item in the middle.
    EXPECT_LT(std::abs(CentreItem()->transform()->position().x), 0.05f);
}

TEST_F(MoreAppsTest, ArrowKeysBrowseAndEnterOpensTheAppInTheMiddle) {
    NoServer();
    OpenMoreApps();
    driver.RunSeconds(4.0);
    ASSERT_EQ(ItemNames(), FALLBACK);
    auto press = [&](engine::Key key) {
        driver.KeyDown(key);
        driver.Step();
        driver.KeyUp(key);
        driver.RunSeconds(1.0);
    };
    auto centre = [&] { return CentreItem()->GetSimpleAppInfo().Name; };
    EXPECT_EQ(centre(), "Stringfall");
    // The carousel is the control in the middle: the first key shows the focus on it, and turns nothing.
    press(engine::Key::Right);
    EXPECT_EQ(centre(), "Stringfall");
    ASSERT_NE(FocusNavigator::Current(), nullptr);
    EXPECT_EQ(FocusNavigator::Current()->Focused(), static_cast<engine::Focusable*>(gui()))
        << FocusNavigator::Current()->Focused()->FocusObject()->name;
    press(engine::Key::Right);
    EXPECT_EQ(centre(), "Pianofall");
    EXPECT_LT(std::abs(CentreItem()->transform()->position().x), 0.05f);
    // Two to the left, past the start: the row wraps around.
    press(engine::Key::Left);
    press(engine::Key::Left);
    EXPECT_EQ(centre(), "Beat Lab");
    press(engine::Key::Left);
    EXPECT_EQ(centre(), "Pianofall");
    EXPECT_LT(std::abs(CentreItem()->transform()->position().x), 0.05f);
    press(engine::Key::Return);
    EXPECT_EQ(opened, std::vector<std::string>{CentreItem()->GetSimpleAppInfo().URL});
}

TEST_F(MoreAppsTest, TheBackKeyClosesTheSettingsPanelFirst) {
    NoServer();
    OpenMoreApps();
    SettingsPanel* panel = gui()->settingsPanel.Get();
    ASSERT_NE(panel, nullptr);
    panel->Show();
    driver.RunSeconds(0.3);
    Back();
    EXPECT_FALSE(panel->IsActive());
    EXPECT_EQ(ActiveScene(), MoreAppsScene::NAME);
    Back();
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
}

TEST_F(MoreAppsTest, TheMenusMoreGamesButtonOpensTheScreen) {
    NoServer();
    // Without a rate-us popup that could come up over the menu and catch the tap.
    Settings::Instance()->SetValue(SettingsValuesNames::RateUs, false);
    Open(MainMenuScene::NAME);
    FinishIntro();
    TapMenu("MainMenu/MoreAppsButton");
    driver.Step(2);
    EXPECT_EQ(ActiveScene(), MoreAppsScene::NAME);
    // Leaving before the catalogue answer arrives leaves the tracker no handler of the screen's.
    Back();
    StepNet(30);
    EXPECT_EQ(ActiveScene(), MainMenuScene::NAME);
    EXPECT_EQ(Log::Count(LogLevel::Error, "more apps"), 0);
}

}  // namespace

// The sample the build lays out for the catalogue server: every app it promotes gets its icon.
TEST_F(MoreAppsTest, TheBuildsSampleCatalogueHasAnIconForEveryApp) {
    const std::filesystem::path sample = DRUMFALL_BINARY_DIR "/tools/catalogue-server/sample";
    if (!std::filesystem::exists(sample / "icons")) GTEST_SKIP() << "needs the built sample catalogue";
    folder = sample;
    Serve();
    OpenMoreApps();
    ASSERT_TRUE(StepNetUntil([&] { return tracker()->IsReady(); }));
    ASSERT_GE(tracker()->Apps().size(), 2u);
    ASSERT_TRUE(StepNetUntil([&] {
        for (const auto& app : tracker()->Apps()) {
            if (!app->IconTexture()) return false;
        }
        return true;
    })) << "an icon never arrived";
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "not a PNG"), 0);
}
