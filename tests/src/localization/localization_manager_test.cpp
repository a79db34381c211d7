// Localization: the English file as packaged, lookups that miss, duplicated ids, switching
// language (also from the command line), the localized string's fallback and the atlases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/options.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "src/localization/localization_manager.h"
#include "src/localization/localized_sprite_renderer.h"
#include "src/localization/localized_string.h"
#include "src/localization/localized_text.h"
#include "src/localization/resources_collection.h"
#include "src/persistence/xml_record_reader.h"
#include "src/persistence/xml_record_writer.h"
#include "src/screens/choose_stage_pause_popup.h"
#include "tests/support/engine_test.h"

using engine::Log;
using engine::LogLevel;

namespace {

constexpr const char* SQUARE_SVG =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><rect width="100" height="100"/></svg>)";

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = dataDir / "resources";
        std::filesystem::create_directories(root / LocalizationManager::stringsPath);
        engine::Resources::SetRoots({root});
        LocalizationManager::Reset();
    }
    void TearDown() override {
        LocalizationManager::Reset();
        engine::Resources::SetRoots({});
        engine::Sprite::ClearCache();
        EngineTest::TearDown();
    }

    void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // A string file of (id, value) entries in this system's own layout.
    void WriteStrings(const std::string& language, std::vector<std::pair<std::string, std::string>> entries) {
        ResourcesCollection collection;
        for (auto& [id, value] : entries) collection.serializedResources.push_back({id, {}, value});
        WriteFile(std::string(LocalizationManager::stringsPath) + language + ".xml",
                  XmlRecordWriter::Document(collection, "utf-8"));
    }
    // A label with the scene's own text and a LocalizedText for `id`, built as a scene builds it.
    engine::Text* Label(const std::string& text, const std::string& id) {
        engine::World::BeginBatch();
        engine::GameObject* object = engine::GameObject::Create("Label");
        auto* label = object->AddComponent<engine::Text>();
        label->text = text;
        object->AddComponent<LocalizedText>()->resourceId = id;
        engine::World::EndBatch();
        return label;
    }
    LocalizationManager& manager() { return LocalizationManager::Instance(); }

    std::filesystem::path root;
};

TEST_F(LocalizationTest, TheEnglishFileIsWrittenAsTheSerializerWritesItWithUniqueIds) {
    engine::Resources::SetRoots({DRUMFALL_SOURCE_DIR "/assets"});
    const auto text = engine::Resources::LoadText("LocalizedResorces/Strings/English");
    ASSERT_TRUE(text);
    const auto collection = XmlRecordReader::Document<ResourcesCollection>(*text);
    ASSERT_TRUE(collection);
    EXPECT_EQ(XmlRecordWriter::Document(*collection, "utf-8"), *text)
        << "written in the serializer's layout, so both sides can rewrite it";
    EXPECT_EQ(manager().GetStringResourcesIdArray(false).size(), collection->serializedResources.size());
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0) << "no id twice";
    EXPECT_EQ(manager().GetStringFromResources("scores.no_miss_bonus"), "no miss bonus");
}

TEST_F(LocalizationTest, IdsAndValuesWithMarkupAndLineEndsReadBackAsWritten) {
    ResourcesCollection collection;
    collection.serializedResources.push_back({"quote\" amp& lt< tab\t line\nend", {}, "a < b & \"c\"\nline two"});
    collection.serializedResources.push_back({"path", SerializedResource::ResourceTypes::SpritePath, "sprites/a"});
    const std::string written = XmlRecordWriter::Document(collection, "utf-8");
    EXPECT_EQ(XmlRecordReader::Document<ResourcesCollection>(written), collection);
    EXPECT_EQ(collection.serializedResources[1].ToString(),
              "(Resource type: SpritePath ResourceID: path ResourceValue:sprites/a)");
}

TEST_F(LocalizationTest, AnyLayoutReadsAndUnknownElementsAreSkipped) {
    WriteFile("LocalizedResorces/Strings/English.xml",
              "<Root><Note>made by hand</Note><Resources>"
              "<SerializedResource type=\"String\" id=\"a\"><Extra/><Value>first line</Value></SerializedResource>"
              "<SerializedResource id=\"b\" type=\"SpritePath\">\n\n  <Value>sprites/x</Value></SerializedResource>"
              "</Resources></Root>");
    EXPECT_EQ(manager().GetStringFromResources("a"), "first line");
    EXPECT_EQ(manager().GetStringFromResources("b"), "sprites/x") << "sprite paths share the table";
    EXPECT_EQ(Log::Count("Strings for language: English loaded."), 1);
}

TEST_F(LocalizationTest, AMissingIdKeepsTheScenesTextAndLogsOnce) {
    WriteStrings("English", {{"menu.career", "CAREER!"}});
    EXPECT_EQ(Label("Career", "menu.career")->text, "CAREER!");
    EXPECT_EQ(Label("Unnamed", "menu.nowhere")->text, "Unnamed");
    EXPECT_EQ(Label("No id", "")->text, "No id");
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "String resource not found: \"menu.nowhere\" for language:English."), 1);
}

TEST_F(LocalizationTest, ADuplicatedIdKeepsTheFirstValue) {
    WriteStrings("English", {{"a", "first"}, {"b", "other"}, {"a", "second"}});
    EXPECT_EQ(manager().GetStringFromResources("a"), "first");
    EXPECT_EQ(manager().GetStringFromResources("b"), "other");
    EXPECT_EQ(Log::Count(LogLevel::Error, "Duplicated stringId value in language: English!!!"), 1);
}

TEST_F(LocalizationTest, SwitchingLanguage) {
    WriteStrings("English", {{"a", "hello"}});
    WriteStrings("French", {{"a", "bonjour"}});
    ASSERT_EQ(manager().GetStringFromResources("a"), "hello");

    EXPECT_FALSE(manager().SetLanguage(SystemLanguage::English)) << "already loaded";
    EXPECT_EQ(Log::Count("New language is the same as old language. Nothing loaded."), 1);
    EXPECT_EQ(Log::Count("Strings for language:"), 1) << "nothing was read again";

    EXPECT_FALSE(manager().SetLanguage(SystemLanguage::German)) << "no German file";
    EXPECT_EQ(Log::Count(LogLevel::Error, "Error in loading localized strings for language German."), 1);
    EXPECT_EQ(manager().currentResourcesLanguage, SystemLanguage::English);
    EXPECT_EQ(manager().GetStringFromResources("a"), "hello") << "the game stays readable in English";

    EXPECT_TRUE(manager().SetLanguage(SystemLanguage::French));
    EXPECT_EQ(manager().GetStringFromResources("a"), "bonjour");
    EXPECT_TRUE(manager().LoadNewResources(SystemLanguage::French)) << "loads without the same-language check";
}

TEST_F(LocalizationTest, TheLanguageOptionLoadsItsFileOrStaysInEnglish) {
    WriteStrings("English", {{"a", "hello"}});
    WriteStrings("French", {{"a", "bonjour"}});
    struct Case {
        const char* language;
        const char* shows;
        const char* logged;
    };
    const Case cases[] = {
        {"French", "bonjour", "Strings for language: French loaded."},
        {"german", "hello", "Error in loading localized strings for language German."},
        {"Klingon", "hello", "--language Klingon: not a language name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Log::Clear();
        engine::Options options;
        LocalizationManager::DefineOptions(options);
        std::string error;
        ASSERT_TRUE(options.Parse({"--language", c.language}, error)) << error;
        LocalizationManager::Configure(options);
        EXPECT_EQ(manager().GetStringFromResources("a"), c.shows);
        EXPECT_EQ(Log::Count(c.logged), 1);
    }
}

TEST_F(LocalizationTest, ALocalizedStringFallsBackToItsDefaultAndKeepsItsFirstAnswer) {
    WriteStrings("English", {{"known", "from the file"}});
    LocalizedString known("known", "default");
    LocalizedString unknown("unknown", "default");
    known.SetText("set before the first read");
    EXPECT_EQ(known.Text(), "from the file");
    EXPECT_EQ(unknown.Text(), "default");
    known.SetText("changed");
    EXPECT_EQ(known.Text(), "changed");
    EXPECT_EQ(LocalizedString::LevelName(2), "party") << "no id in this file: the built-in name";
}

TEST_F(LocalizationTest, ASentenceWithANumberPutsItWhereTheFileSaysOrKeepsTheEnglish) {
    WriteStrings("English", {{"freeplay.locked", "{0}: finish that stage first"}});
    EXPECT_EQ(ChooseStagePausePopup::LockedSongText(3), "3: finish that stage first");
    WriteStrings("English", {{"freeplay.locked", "no number in this one"}});
    ASSERT_TRUE(manager().LoadNewResources(SystemLanguage::English));
    EXPECT_EQ(ChooseStagePausePopup::LockedSongText(3), "no number in this one");
    WriteStrings("English", {});
    ASSERT_TRUE(manager().LoadNewResources(SystemLanguage::English));
    EXPECT_EQ(ChooseStagePausePopup::LockedSongText(4), "Finish stage 4 to unlock this song");
}

TEST_F(LocalizationTest, ASpriteComesFromTheLanguagesAtlasOrStaysAsTheSceneHasIt) {
    WriteFile("sprites/plain.svg", SQUARE_SVG);
    WriteFile("LocalizedResorces/Atlases/English/Buttons/play_words.svg", SQUARE_SVG);
    struct Case {
        const char* atlas;
        const char* sprite;
        bool replaced;
        const char* logged;
    };
    const Case cases[] = {
        {"Buttons", "play_words", true, ""},
        {"Buttons", "missing", false, "Sprite resource not found: missing for language:English."},
        {"Posters", "play_words", false, "Atlas not found: Posters for language:English."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.atlas) + "/" + c.sprite);
        Log::Clear();
        engine::World::BeginBatch();
        engine::GameObject* object = engine::GameObject::Create("Sign");
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSprite("sprites/plain");
        auto* localized = object->AddComponent<LocalizedSpriteRenderer>();
        localized->atlasName = c.atlas;
        localized->spriteName = c.sprite;
        engine::World::EndBatch();
        ASSERT_TRUE(renderer->sprite);
        EXPECT_EQ(renderer->sprite->name().find("play_words") != std::string::npos, c.replaced);
        EXPECT_EQ(localized->currentSpriteAssigned, renderer->sprite);
        if (*c.logged) {
            EXPECT_EQ(Log::Count(LogLevel::Error, c.logged), 1);
        }
    }
}

}  // namespace
