// Settings: defaults of a fresh install, the texts kept, the events of every change, the stored
// document and how a record from an older or damaged document reads.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "src/core/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "src/input/ui_settings_button.h"
#include "src/persistence/serialization_extensions.h"
#include "src/persistence/settings.h"
#include "tests/src/persistence/persistence_fixture.h"

using engine::Preferences;
using N = SettingsValuesNames;

namespace {

// Counts every settings event and saves the record on each change, as GameManager does.
class SettingsTest : public PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Watch("OnSettingsChange", Settings::OnSettingsChange);
        Watch("OnToggleEffect", Settings::OnToggleEffect);
        Watch("OnVibrationsChange", Settings::OnVibrationsChange);
        Watch("OnAudioVolumeChange", Settings::OnAudioVolumeChange);
        Watch("OnDrumsVolumeChange", Settings::OnDrumsVolumeChange);
        Watch("OnEffectsVolumeChange", Settings::OnEffectsVolumeChange);
        Watch("OnMenuMusicChange", Settings::OnMenuMusicChange);
        subscriptions.push_back(Settings::OnSettingsChange.Subscribe([this] {
            SerializationExtensions::SaveToPreferences(settings(), Settings::KEY);
            ++saves;
        }));
    }
    void TearDown() override {
        // The handlers capture this and reach the record through manager(), so they are dropped
        // before the base fixture is taken down.
        subscriptions.clear();
        PersistenceTest::TearDown();
    }
    // The handler keeps the pointer and not a copy of the text, so name must outlive the
    // subscription, as the string literals passed in SetUp do.
    void Watch(const char* name, Settings::SettingsChange& event) {
        subscriptions.push_back(event.Subscribe([this, name] { ++raised[name]; }));
    }
    // The application state's record, as a fresh install has it.
    Settings& settings() { return manager()->settings; }
    // Returns the counts since the last call and starts over. An event that did not fire has no
    // entry, so comparing whole maps also catches events that were not expected.
    std::map<std::string, int> Raised() {
        std::map<std::string, int> copy;
        for (auto& [name, count] : raised) {
            if (count) copy[name] = count;
        }
        raised.clear();
        return copy;
    }

    std::vector<engine::Subscription> subscriptions;
    std::map<std::string, int> raised;
    int saves = 0;
};

// The nine positions of a default record in stored order. The sixth, the effects switch, is a
// parameter because its default depends on the device's memory.
std::string Golden(const std::string& effects) {
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n"
           "<Settings xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
           "  <values>\n"
           "    <string>false</string>\n"
           "    <string>1</string>\n"
           "    <string>1</string>\n"
           "    <string>false</string>\n"
           "    <string>true</string>\n"
           "    <string>" +
           effects +
           "</string>\n"
           "    <string>1</string>\n"
           "    <string>true</string>\n"
           "    <string>true</string>\n"
           "  </values>\n"
           "  <lowMemory>false</lowMemory>\n"
           "</Settings>";
}

TEST_F(SettingsTest, AFreshInstallReadsTheDefaultsAndItsFirstReadStoresThem) {
    for (bool lowMemory : {false, true}) {
        manager()->lowMemory = lowMemory;
        // A new record has null values, so the first read below has to run the reset again for
        // this pass. Without it the second pass would still see the effects default of the first.
        settings() = Settings();
        Preferences::DeleteAll();
        EXPECT_FALSE(settings().values);
        EXPECT_FALSE(settings().GetBoolValue(N::Vibrations));
        EXPECT_EQ(settings().GetFloatValue(N::DrumsVolume), 1.0f);
        EXPECT_EQ(settings().GetFloatValue(N::AudioVolume), 1.0f);
        EXPECT_EQ(settings().GetFloatValue(N::EffectsVolume), 1.0f);
        // Low memory turns the effects off by default. It is the manager's flag that decides this;
        // the document's own lowMemory element is false in both passes.
        EXPECT_EQ(settings().GetBoolValue(N::Effects), !lowMemory);
        EXPECT_TRUE(settings().GetBoolValue(N::RateUs));
        EXPECT_TRUE(settings().GetBoolValue(N::Headphones));
        EXPECT_TRUE(settings().GetBoolValue(N::MenuMusic));
        EXPECT_EQ(settings().GetStringValue(static_cast<N>(3)), "false");

        Preferences::DeleteAll();
        Preferences::Load(dataDir);  // what reached the disk
        // No value was set by the test, so the stored text comes from the reset that the first
        // read started and from the saves its events led to.
        EXPECT_EQ(Preferences::GetString(Settings::KEY), Golden(lowMemory ? "false" : "true"));
    }
}

TEST_F(SettingsTest, AResetFiresEveryEventAsAPlayersChangeWould) {
    settings().ResetSettings();
    // A reset sets the nine positions one by one, so the general event fires nine times. Six
    // positions also have an event of their own, and the other three add nothing more.
    EXPECT_EQ(Raised(), (std::map<std::string, int>{{"OnSettingsChange", 9},
                                                    {"OnToggleEffect", 1},
                                                    {"OnVibrationsChange", 1},
                                                    {"OnAudioVolumeChange", 1},
                                                    {"OnDrumsVolumeChange", 1},
                                                    {"OnEffectsVolumeChange", 1},
                                                    {"OnMenuMusicChange", 1}}));
    // The saving handler listens to the general event, so one reset writes the record nine times.
    EXPECT_EQ(saves, 9);
}

TEST_F(SettingsTest, EveryChangeRaisesTheGeneralEventThenItsOwn) {
    settings().ResetSettings();
    // Throws away the counts of the reset, which would otherwise be added to those of the first
    // case.
    Raised();
    struct Case {
        N name;
        const char* own;  // null: only OnSettingsChange
    };
    const Case cases[] = {
        {N::Vibrations, "OnVibrationsChange"},
        {N::Effects, "OnToggleEffect"},
        {N::MenuMusic, "OnMenuMusicChange"},
        {N::Headphones, nullptr},
        {N::RateUs, nullptr},
    };
    for (const Case& c : cases) {
        settings().SetValue(c.name, false);
        std::map<std::string, int> expected{{"OnSettingsChange", 1}};
        if (c.own) expected[c.own] = 1;
        EXPECT_EQ(Raised(), expected) << static_cast<int>(c.name);
        EXPECT_FALSE(settings().GetBoolValue(c.name));
    }
    const Case volumes[] = {{N::DrumsVolume, "OnDrumsVolumeChange"},
                            {N::AudioVolume, "OnAudioVolumeChange"},
                            {N::EffectsVolume, "OnEffectsVolumeChange"}};
    for (const Case& c : volumes) {
        // Each step of a slider saves and raises both events.
        const int savesBefore = saves;
        for (float v : {0.9f, 0.8f, 0.5f}) settings().SetValue(c.name, v);
        EXPECT_EQ(Raised(), (std::map<std::string, int>{{"OnSettingsChange", 3}, {c.own, 3}}));
        EXPECT_EQ(saves - savesBefore, 3);
        EXPECT_EQ(settings().GetFloatValue(c.name), 0.5f);
        EXPECT_NE(Preferences::GetString(Settings::KEY).find("<string>0.5</string>"), std::string::npos);
    }
    // SetValue also takes whole numbers and texts and does not check them against the setting's
    // type. "on" is kept as it is, although GetBoolValue would read it as false.
    settings().SetValue(N::Headphones, 3);
    settings().SetValue(N::Headphones, "on");
    EXPECT_EQ(Raised(), (std::map<std::string, int>{{"OnSettingsChange", 2}}));
    EXPECT_EQ(settings().GetStringValue(N::Headphones), "on");
}

TEST_F(SettingsTest, OnlyTheExactTextTrueReadsTrue) {
    settings().ResetSettings();
    for (const char* text : {"True", "TRUE", " true", "1", "yes", ""}) {
        // SetValue stores the text untouched. The strictness is in GetBoolValue, which does not
        // trim, ignore case or accept 1.
        settings().SetValue(N::MenuMusic, text);
        EXPECT_FALSE(settings().GetBoolValue(N::MenuMusic)) << text;
    }
    settings().SetValue(N::MenuMusic, "true");
    EXPECT_TRUE(settings().GetBoolValue(N::MenuMusic));
}

TEST_F(SettingsTest, NumbersAreWrittenAsTheDeviceWroteThemAndReadLeniently) {
    // Texts carry at most seven significant digits, so 0.123456789 becomes 0.1234568. Small values
    // use a capital E with a two-digit exponent, and negative zero loses its sign.
    const std::pair<float, const char*> written[] = {
        {1.0f, "1"},      {0.5f, "0.5"}, {0.1f, "0.1"}, {0.123456789f, "0.1234568"},
        {1e-5f, "1E-05"}, {-0.0f, "0"},  {0.0f, "0"},   {12.5f, "12.5"},
    };
    for (const auto& [value, text] : written) EXPECT_EQ(Settings::FloatText(value), text) << value;

    const std::pair<const char*, float> readable[] = {{"0,5", 0.5f}, {" 1 ", 1.0f}, {"+0.25", 0.25f}, {"1E-05", 1e-5f}};
    for (const auto& [text, value] : readable) {
        // None of the expected numbers is -1, so a parser that returned true without writing its
        // result would be caught.
        float read = -1.0f;
        EXPECT_TRUE(Settings::ParseFloat(text, read)) << text;
        EXPECT_EQ(read, value) << text;
    }
    // A comma may stand for the decimal point, but a second separator of either sort is refused.
    // So are nan, inf, trailing characters and 1e99, which is far beyond the range of a float.
    for (const char* text : {"", "abc", "1.0.0", "0,5,1", "1,5.0", "nan", "inf", "1e99", "+-1", "0.5x"}) {
        float read = 0.0f;
        EXPECT_FALSE(Settings::ParseFloat(text, read)) << text;
    }
}

TEST_F(SettingsTest, AnUnreadableNumberResetsEverythingAndReadsZeroOnce) {
    settings().ResetSettings();
    settings().SetValue(N::Vibrations, true);
    settings().SetValue(N::AudioVolume, "loud");
    // The text cannot be parsed, so this read resets the record and answers 0 itself. The next
    // read finds the restored default of 1. The reset is not limited to the bad position:
    // vibrations, set to true above, go back to false.
    EXPECT_EQ(settings().GetFloatValue(N::AudioVolume), 0.0f);
    EXPECT_FALSE(settings().GetBoolValue(N::Vibrations)) << "the reset restored every default";
    EXPECT_EQ(settings().GetFloatValue(N::AudioVolume), 1.0f);

    settings().SetValue(N::DrumsVolume, "7.5");
    // "7.5" is a good float but not a whole number, so the integer read takes the same path: 0
    // once, then the default of 1.
    EXPECT_EQ(settings().GetIntValue(N::DrumsVolume), 0);
    EXPECT_EQ(settings().GetIntValue(N::DrumsVolume), 1);
}

TEST_F(SettingsTest, AHandlerReadingANumberDuringTheResetDoesNotStartItOver) {
    // The first steps of a reset raise events while later positions are still empty.
    int reads = 0;
    // This handler reads a number whose position is still empty during the early steps. Outside a
    // reset an unreadable number starts one; if that also happened here, the nested reset would
    // raise further events and reads would pass 9.
    auto reader = Settings::OnSettingsChange.Subscribe([&] {
        ++reads;
        settings().GetFloatValue(N::EffectsVolume);
    });
    EXPECT_TRUE(settings().GetBoolValue(N::MenuMusic));
    EXPECT_EQ(reads, 9);
    EXPECT_EQ(settings().GetFloatValue(N::EffectsVolume), 1.0f);
}

TEST_F(SettingsTest, AValueThatIsNotANumberIsRefused) {
    settings().ResetSettings();
    settings().SetValue(N::DrumsVolume, 0.25f);
    Raised();
    settings().SetValue(N::DrumsVolume, std::nanf(""));
    // No event means no save either. ParseFloat refuses "nan", so a stored one could not be read
    // back and would cost the player every other setting at the next read.
    EXPECT_TRUE(Raised().empty());
    EXPECT_EQ(settings().GetFloatValue(N::DrumsVolume), 0.25f);
}

TEST_F(SettingsTest, StoredDocumentsFromOlderOrOtherBuildsRead) {
    struct Case {
        const char* text;
        bool vibrations;  // what reads back
    };
    const Case cases[] = {
        // No values: defaults on the first read.
        {"<Settings><lowMemory>false</lowMemory></Settings>", false},
        // Fewer than nine positions: an older build's record resets too.
        {"<Settings><values><string>true</string><string>1</string></values></Settings>", false},
        // A full record in another layout, with an unknown element.
        {"<Settings><future>1</future><values>"
         "<string>true</string><string>1</string><string>1</string><string>false</string><string>true</string>"
         "<string>true</string><string>1</string><string>true</string><string>true</string></values></Settings>",
         true},
    };
    for (const Case& c : cases) {
        std::optional<Settings> read = SerializationExtensions::XmlDeserializeFromString<Settings>(c.text);
        ASSERT_TRUE(read) << c.text;
        // A short record is replaced as a whole, not filled up: the second case stores true for
        // vibrations, yet false reads back. The events are static, so a reset of this separate
        // record also runs the fixture's handler, which saves settings() and not the record read
        // here.
        EXPECT_EQ(read->GetBoolValue(N::Vibrations), c.vibrations) << c.text;
        EXPECT_EQ(read->GetFloatValue(N::DrumsVolume), 1.0f);
    }
}

TEST_F(SettingsTest, TheGoldenDocumentReadsBackEqualWithItsNilPositions) {
    settings().ResetSettings();
    settings().SetValue(N::Headphones, "");
    const std::string text = SerializationExtensions::XmlSerializeToString(settings());
    // Including the "false" line before it pins the nil element to the position right after the
    // fourth one, so a value written at the wrong place would not match.
    EXPECT_NE(text.find("    <string>false</string>\n    <string xsi:nil=\"true\" />\n"), std::string::npos);
    EXPECT_EQ(SerializationExtensions::XmlDeserializeFromString<Settings>(text), settings());
    settings().SetValue(N::Headphones, "true");
    EXPECT_EQ(SerializationExtensions::XmlSerializeToString(settings()), Golden("true"));
}

TEST_F(SettingsTest, ASettingsToggleStoresItsStateAndOtherSendersAreIgnored) {
    settings().ResetSettings();
    auto* toggle = engine::GameObject::Create("Toggle")->AddComponent<UISettingsButton>();
    toggle->settingsValueName = N::Vibrations;
    toggle->SetIsActive(true);
    // Drained after SetIsActive, so that the counts below belong to the tick handler alone.
    Raised();
    settings().UIButtonSettingsTickHandler(toggle);
    EXPECT_TRUE(settings().GetBoolValue(N::Vibrations));
    EXPECT_EQ(Raised(), (std::map<std::string, int>{{"OnSettingsChange", 1}, {"OnVibrationsChange", 1}}));

    // A plain button names no setting, so the handler has nothing to store for it. It must check
    // the sender's type, and null, before using it, and raise no event.
    auto* plain = engine::GameObject::Create("Plain")->AddComponent<UIBaseButton>();
    settings().UIButtonSettingsTickHandler(plain);
    settings().UIButtonSettingsTickHandler(nullptr);
    EXPECT_TRUE(Raised().empty());
}

TEST_F(SettingsTest, TheVisibleWorldFollowsTheMainCamera) {
    EXPECT_FLOAT_EQ(Settings::OrthographicHeihgt(), 10.0f) << "no camera: the default view";
    engine::Camera* camera = engine::Camera::Create();
    camera->orthographicSize = 4.0f;
    engine::Screen::SetSize(1000, 500);
    // The height is twice the orthographic size, 2 * 4 = 8. The width scales it by the screen's
    // aspect ratio, 8 * 1000 / 500 = 16.
    EXPECT_FLOAT_EQ(Settings::OrthographicHeihgt(), 8.0f);
    EXPECT_FLOAT_EQ(Settings::OrthographicWidth(), 16.0f);
    // The screen size is shared static state, so it is restored for the tests that run afterwards.
    engine::Screen::Reset();
}

}  // namespace
