// Reading catalogue answers: the client's own entry with its store choice, the tracker's promoted
// list (left-out apps, rewards that do not parse, duplicates, a second update), the install
// states, the saved document and the callbacks' defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/resources/preferences.h"
#include "src/moreapps/app_installer.h"
#include "src/moreapps/catalogue_config.h"
#include "src/moreapps/orvane_api.h"
#include "src/moreapps/simple_app_info.h"
#include "tests/support/engine_test.h"

namespace {

using engine::Log;
using engine::LogLevel;

std::string Store(const std::string& name, const std::string& link) {
    return "<S><StoreName>" + name + "</StoreName><StoreLink>" + link + "</StoreLink></S>";
}

std::string Promoted(const std::string& package, const std::string& stores, const std::string& reward = "10") {
    return "<App><PackageName>" + package + "</PackageName><AppProtocol>" + package +
           "://</AppProtocol><AppName>Name of " + package + "</AppName><AppIcon>/icons/" + package +
           ".png</AppIcon><RewardCount>" + reward + "</RewardCount><Store>" + stores + "</Store></App>";
}

std::string Answer(const std::string& promoted) { return "<response><Promoted>" + promoted + "</Promoted></response>"; }

const std::string PLAY = Store("Google Play", "https://play.example/a");

class CatalogueDocumentTest : public EngineTest {
protected:
    // The tracker without its object: parsing and states need no frames.
    AppInstaller installer;
    std::vector<Errors> errors;

    void SetUp() override {
        EngineTest::SetUp();
        installer.SetOnError([this](Errors e) { errors.push_back(e); });
    }
    std::vector<std::string> Packages() const {
        std::vector<std::string> names;
        for (const auto& app : installer.appListForTests()) names.push_back(app->PackageName());
        return names;
    }
};

TEST_F(CatalogueDocumentTest, TheClientTakesTheFirstStoreThatIsNotTheAppStore) {
    struct Case {
        std::string stores;
        bool hasStore;
        std::string link;
    };
    const Case cases[] = {
        {Store("App Store", "https://apple/1") + Store("App Store", "https://apple/2"), false, ""},
        {Store("App Store", "https://apple/1") + Store("Google Play", "https://play/1"), true, "https://play/1"},
        {Store("Some Shop", "https://shop/1") + Store("Google Play", "https://play/1"), true, "https://shop/1"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        OrvaneApi api;
        api.ParseXML("<response><PackageName>com.me</PackageName><AppName>Me</AppName><AppIcon>/me.png</AppIcon><Store>" +
                     c.stores + "</Store></response>");
        ASSERT_NE(api.CurrentApp(), nullptr) << c.stores;
        EXPECT_EQ(api.CurrentApp()->PackageName(), "com.me");
        EXPECT_EQ(api.CurrentApp()->Store().has_value(), c.hasStore) << c.stores;
        if (c.hasStore) {
            EXPECT_EQ(api.CurrentApp()->Store()->StoreUrl(), c.link);
            EXPECT_EQ(api.CurrentApp()->Store()->StoreType(), StoreTypes::GOOGLE_PLAY);
        }
    }
}

TEST_F(CatalogueDocumentTest, AnAnswerTheClientCannotReadLeavesItsEntryAsItWas) {
    OrvaneApi api;
    api.ParseXML("<other/>");
    EXPECT_EQ(api.CurrentApp(), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "XML_PARSE"), 1);

    api.ParseXML("<response><PackageName>com.me</PackageName><AppName>Me</AppName><AppIcon>/i</AppIcon></response>");
    ASSERT_NE(api.CurrentApp(), nullptr);
    const auto kept = api.CurrentApp();
    for (const char* bad : {"", "<response><PackageName>x</PackageName>", "<response><AppName>x</AppName></response>"}) {
        api.ParseXML(bad);
        EXPECT_EQ(api.CurrentApp(), kept) << bad;
    }
}

TEST_F(CatalogueDocumentTest, StoreNamesDecideTheStoreType) {
    EXPECT_EQ(StoreInfo().StoreType(), StoreTypes::GOOGLE_PLAY);
    EXPECT_EQ(StoreInfo("App Store", "x").StoreType(), StoreTypes::APP_STORE);
    EXPECT_EQ(StoreInfo("app store", "x").StoreType(), StoreTypes::GOOGLE_PLAY);
    EXPECT_EQ(StoreInfo("Google Play", "x").StoreType(), StoreTypes::GOOGLE_PLAY);
}

TEST_F(CatalogueDocumentTest, PromotedAppsWithoutAUsableStoreAreLeftOut) {
    installer.ParseXML(Answer(Promoted("com.a", PLAY) + Promoted("com.apple", Store("App Store", "https://apple")) +
                              Promoted("com.b", Store("App Store", "https://apple") + PLAY)));
    EXPECT_EQ(Packages(), (std::vector<std::string>{"com.a", "com.b"}));
    EXPECT_TRUE(errors.empty());
    for (const auto& app : installer.appListForTests()) {
        EXPECT_TRUE(app->IsUpdated());
        EXPECT_EQ(app->State, AppState::NotInstaled);
    }
}

TEST_F(CatalogueDocumentTest, ARewardThatIsNotADecimalIntegerIsZeroWithAWarning) {
    struct Case {
        const char* text;
        int reward;
        bool warned;
    };
    const Case cases[] = {{"250", 250, false}, {" 7 ", 7, false}, {"-3", -3, false}, {"lots", 0, true},
                          {"12abc", 0, true}, {"", 0, true},      {"99999999999", 0, true}, {"1.5", 0, true}};
    for (const Case& c : cases) {
        AppInstaller fresh;
        Log::Clear();
        fresh.ParseXML(Answer(Promoted("com.a", PLAY, c.text)));
        ASSERT_EQ(fresh.appListForTests().size(), 1u) << c.text;
        EXPECT_EQ(fresh.appListForTests()[0]->RewardCount(), c.reward) << c.text;
        EXPECT_EQ(Log::Count(LogLevel::Warning, "Cannot parse RewardCount to integer"), c.warned ? 1 : 0) << c.text;
    }
}

TEST_F(CatalogueDocumentTest, BadDocumentsAreReportedAsXmlParse) {
    struct Case {
        std::string text;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"", {}},
        {"not xml at all", {}},
        {"<answer><Promoted/></answer>", {}},
        {"<response/>", {}},
    };
    for (const Case& c : cases) {
        AppInstaller fresh;
        std::vector<Errors> seen;
        fresh.SetOnError([&seen](Errors e) { seen.push_back(e); });
        fresh.ParseXML(c.text);
        EXPECT_EQ(seen, std::vector<Errors>{Errors::XML_PARSE}) << c.text;
        std::vector<std::string> names;
        for (const auto& app : fresh.appListForTests()) names.push_back(app->PackageName());
        EXPECT_EQ(names, c.kept) << c.text;
    }
}

// An entry that lacks what it needs is left out with a warning; the entries after it are kept.
// A missing RewardCount is read as a reward that does not parse.
TEST_F(CatalogueDocumentTest, ABrokenEntryIsLeftOutAndTheRestKept) {
    const std::string full = Promoted("com.x", PLAY);
    auto without = [&](const std::string& field) {
        const size_t from = full.find("<" + field + ">");
        const size_t to = full.find("</" + field + ">") + field.size() + 3;
        return full.substr(0, from) + full.substr(to);
    };
    struct Case {
        std::string entry;
        std::vector<std::string> listed;
        const char* warning;
    };
    const Case cases[] = {
        {without("Store"), {"com.a", "com.b"}, "a promoted app is left out: a promoted app has no Store"},
        {without("PackageName"), {"com.a", "com.b"}, "a promoted app is left out: the answer has no App/PackageName"},
        {without("RewardCount"), {"com.a", "com.x", "com.b"}, "Cannot parse RewardCount to integer"},
    };
    for (const Case& c : cases) {
        AppInstaller fresh;
        std::vector<Errors> seen;
        fresh.SetOnError([&seen](Errors e) { seen.push_back(e); });
        Log::Clear();
        fresh.ParseXML(Answer(Promoted("com.a", PLAY) + c.entry + Promoted("com.b", PLAY)));
        std::vector<std::string> names;
        for (const auto& app : fresh.appListForTests()) names.push_back(app->PackageName());
        EXPECT_EQ(names, c.listed) << c.entry;
        EXPECT_TRUE(seen.empty()) << c.entry;
        EXPECT_EQ(Log::Count(LogLevel::Warning, c.warning), 1) << c.entry;
    }
}

TEST_F(CatalogueDocumentTest, TheSaveIsAnArrayOfInstallerAppInfoInItsFieldOrder) {
    installer.ParseXML(Answer(Promoted("com.a", PLAY, "5")));
    installer.SaveToPrefs();
    const std::string saved = engine::Preferences::GetString(AppInstaller::PREFS_KEY);
    const char* order[] = {"<ArrayOfInstallerAppInfo", "<InstallerAppInfo>", "<PackageName>com.a</PackageName>",
                           "<AppName>Name of com.a</AppName>", "<AppIconURL>/icons/com.a.png</AppIconURL>",
                           "<Store>", "<StoreName>Google Play</StoreName>",
                           "<StoreUrl>https://play.example/a</StoreUrl>", "</Store>", "<IsUpdated>true</IsUpdated>",
                           "<State>NotInstaled</State>", "<RewardCount>5</RewardCount>",
                           "<AppProtocol>com.a://</AppProtocol>"};
    size_t at = 0;
    for (const char* part : order) {
        const size_t found = saved.find(part, at);
        ASSERT_NE(found, std::string::npos) << part << "\n" << saved;
        at = found;
    }
}

TEST_F(CatalogueDocumentTest, RewardsAreClaimedOnceAndOnlyForInstalledApps) {
    InstallerAppInfo app("com.a", "a://", "A", "/a.png", 40, StoreInfo("Google Play", "https://x"));
    EXPECT_EQ(installer.ClaimReward(app), 0);
    app.State = AppState::Installed;
    EXPECT_EQ(installer.ClaimReward(app), 40);
    EXPECT_EQ(app.State, AppState::Collected);
    EXPECT_EQ(installer.ClaimReward(app), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "App was not installed or collected already"), 2);
}

TEST_F(CatalogueDocumentTest, UnsetCallbacksWarnAndOnlyLog) {
    AppInstaller bare;
    InstallerAppInfo app("com.a", "Drums", "/a.png");
    bare.OnAppInstall()(app);
    bare.OnInstallerReady()();
    bare.OnError()(Errors::TIME_OUT);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "OnAppInstall action is null"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "OnInstallerReady action is null"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "OnError action is null"), 1);
    EXPECT_EQ(Log::Count("App Drumshas been installed"), 1);
    EXPECT_EQ(Log::Count("Installer Ready"), 1);
    EXPECT_EQ(Log::Count("Error code: TIME_OUT"), 1);
}

}  // namespace

namespace {

TEST(CatalogueConfigTest, AddressesMustBeHttpOrHttpsAndLoseATrailingSlash) {
    struct Case {
        const char* api;
        std::string expected;
    };
    const Case cases[] = {
        {"https://catalogue.example.com/", "https://catalogue.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"file:///etc", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto values = CatalogueConfig::Parse(std::string("<catalogue api=\"") + c.api +
                                                   "\" resources=\"https://icons.example.com\" package=\"com.x\"/>");
        EXPECT_EQ(values.apiDomain, c.expected) << c.api;
        EXPECT_EQ(values.resourcesDomain, "https://icons.example.com");
        EXPECT_EQ(values.packageName, "com.x");
    }
    EXPECT_EQ(CatalogueConfig::Parse("<links/>").apiDomain, "");
}

}  // namespace

namespace {

TEST(CatalogueTextsTest, LongTextsAreCutBetweenCharacters) {
    EXPECT_EQ(OrvaneExtension::Utf8Prefix("short", 40), "short");
    EXPECT_EQ(OrvaneExtension::Utf8Prefix("abc\xc3\xa9", 4), "abc");  // the two-byte letter is not split
    EXPECT_EQ(OrvaneExtension::Utf8Prefix("abc\xc3\xa9", 5), "abc\xc3\xa9");
    AppInstaller installer;
    installer.SetOnError([](Errors) {});
    const std::string longName(5000, 'N');
    installer.ParseXML(Answer(Promoted("com.a", PLAY).replace(Promoted("com.a", PLAY).find("Name of com.a"), 13, longName)));
    ASSERT_EQ(installer.appListForTests().size(), 1u);
    EXPECT_EQ(installer.appListForTests()[0]->AppName().size(), OrvaneExtension::MAX_TEXT_BYTES);
    EXPECT_EQ(SimpleAppInfo(installer.appListForTests()[0]).Name.size(), SimpleAppInfo::MAX_NAME_BYTES);
}

}  // namespace
