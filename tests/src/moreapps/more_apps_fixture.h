// MoreAppsTest: the menu test set-up with the more-apps scene, and a real catalogue server
// (tools/catalogue-server) on 127.0.0.1 and a free port, serving a folder the test writes: the
// catalogue document of this game's package and the icons. Frames that wait for the network let
// libcurl wait on its sockets a little first, so answers arrive within a few frames of game time.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "src/moreapps/app_installer.h"
#include "src/moreapps/catalogue_config.h"
#include "src/moreapps/more_apps_arc_horizontal_list.h"
#include "src/moreapps/more_apps_gui.h"
#include "src/moreapps/more_apps_item.h"
#include "src/moreapps/orvane_api.h"
#include "src/scenes/more_apps_scene.h"
#include "tests/src/screens/main_menu_fixture.h"
#include "tests/support/local_http_server.h"
#include "tools/catalogue-server/catalogue_server.h"

class MoreAppsTest : public MenuTest {
protected:
    static constexpr const char* CATALOGUE_PATH = "/v2/games/com.drumfall.game";

    void SetUp() override {
        MenuTest::SetUp();
        MoreAppsScene::Register(engine::Options{});
        CatalogueConfig::Reload();
        folder = dataDir / "catalogue";
        std::filesystem::create_directories(folder / "games");
        std::filesystem::create_directories(folder / "icons");
    }
    void TearDown() override {
        // The engine goes first: its requests still open would hold the server's workers until
        // their read time-out.
        MenuTest::TearDown();
        if (server) server->Stop();
        server.reset();
        CatalogueConfig::OverrideAddress("");
    }

    // One promoted app of the document.
    static std::string App(const std::string& package, const std::string& name, const std::string& icon,
                           const std::string& reward = "100") {
        return "<App><PackageName>" + package + "</PackageName><AppProtocol>p://</AppProtocol><AppName>" + name +
               "</AppName><AppIcon>" + icon + "</AppIcon><RewardCount>" + reward +
               "</RewardCount><Store><S><StoreName>Google Play</StoreName><StoreLink>https://play.example/" +
               package + "</StoreLink></S></Store></App>";
    }
    void WriteCatalogue(const std::string& promoted) {
        std::ofstream(folder / "games/com.drumfall.game.xml")
            << "<response><PackageName>com.drumfall.game</PackageName><AppName>Drumfall</AppName>"
               "<AppIcon>/icons/own.png</AppIcon><Store/><Promoted>"
            << promoted << "</Promoted></response>";
    }
    // A PNG of one colour at `path` below the folder.
    void WriteIcon(const std::string& path, uint32_t argb = 0xff20c0ff, int side = 64) {
        ASSERT_TRUE(engine::Image(side, side, argb).WritePng(folder / path.substr(1)));
    }
    void Serve(double delaySeconds = 0.0) {
        server = std::make_unique<CatalogueServer>(folder);
        server->SetDelay(delaySeconds);
        const std::string url = server->Start();
        ASSERT_FALSE(url.empty());
        CatalogueConfig::OverrideAddress(url);
    }
    // A catalogue address where nobody listens: every connection is refused.
    void NoServer() {
        CatalogueConfig::OverrideAddress("http://127.0.0.1:" + std::to_string(LocalHttpServer::FreePort()));
    }

    void StepNet(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::net::HttpClient::Wait(5);
            driver.Step();
        }
    }
    bool StepNetUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            StepNet();
        }
        return condition();
    }

    MoreAppsGUI* gui() const { return engine::FindObjectOfType<MoreAppsGUI>(); }
    MoreAppsArcHorizontalList* carousel() const { return engine::FindObjectOfType<MoreAppsArcHorizontalList>(); }
    AppInstaller* tracker() const { return OrvaneApi::Instance()->Installer(); }
    std::vector<MoreAppsItem*> Items() const {
        std::vector<MoreAppsItem*> items;
        engine::GameObject* container = carousel()->gameObject()->GetChild(0);
        for (const auto& child : container->children()) {
            if (child->IsDestroyQueued()) continue;
            if (auto* item = child->GetComponent<MoreAppsItem>()) items.push_back(item);
        }
        return items;
    }
    std::vector<std::string> ItemNames() const {
        std::vector<std::string> names;
        for (MoreAppsItem* item : Items()) names.push_back(item->GetSimpleAppInfo().Name);
        return names;
    }
    // The item nearest the middle of the screen.
    MoreAppsItem* CentreItem() const {
        MoreAppsItem* best = nullptr;
        for (MoreAppsItem* item : Items()) {
            if (!best || std::abs(item->transform()->position().x) < std::abs(best->transform()->position().x))
                best = item;
        }
        return best;
    }
    glm::vec2 ScreenOf(MoreAppsItem* item) const {
        return engine::Camera::MainView().WorldToScreen(item->gameObject()->Find(MoreAppsItem::ICON_PATH)->transform.position());
    }
    // Opens the screen: the frame that builds it has run.
    void OpenMoreApps() { Open(MoreAppsScene::NAME); }

    std::filesystem::path folder;
    std::unique_ptr<CatalogueServer> server;
};
