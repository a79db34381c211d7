// Every scene of the build order, walked as built: each text a player can read (hidden parts and
// popups included) must come from the English string file, so no new hard-coded text slips in.
// A text passes when it carries a LocalizedText whose id the file has, or when code put it together
// from the file's strings, numbers and signs ("2. party", "LEVEL 4"), or filled one of its
// sentences with names from outside ("key {0}" as "key Space"), piece by piece between "  -  ". A bare copy of one string
// without its LocalizedText fails: it would stay English in every other language. A pad's key
// hint is left out: it shows the bound key's name as the keyboard layer names it, not a text of
// the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "src/localization/localization_manager.h"
#include "src/devices/devices_scene.h"
#include "src/input/pad_key_hint.h"
#include "src/localization/localized_text.h"
#include "tests/src/screens/main_menu_fixture.h"

namespace {

constexpr int HIGHEST_BUILD_INDEX = 32;

bool HasLetters(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

bool IsKeyHint(const engine::Text* label) {
    const engine::Transform* parent = label->gameObject()->transform.parent();
    return label->gameObject()->name == PadKeyHint::CHILD_NAME && parent &&
           parent->gameObject()->GetComponent<PadKeyHint>();
}

std::string PathOf(const engine::GameObject* object) {
    std::string path = object->name;
    for (const engine::Transform* up = object->transform.parent(); up; up = up->parent()) {
        path = up->gameObject()->name + "/" + path;
    }
    return path;
}

class SceneTextsTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::SceneManager::ClearRegistry();
        SceneRegistry::RegisterAll(engine::Options{});
        ids = LocalizationManager::Instance().GetStringResourcesIdArray(true);
        for (const std::string& id : ids) values.push_back(*LocalizationManager::Instance().GetStringFromResources(id));
        for (const std::string& value : values) {
            if (value.find("{0}") != std::string::npos) sentences.push_back(SentencePattern(value));
        }
        // Longest first, so "no miss bonus" goes before "MISS" could split it.
        std::sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    }

    bool Known(const std::string& id) const { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

    // "{0} plays on key {1}" as a pattern in which each "{n}" stands for anything.
    static std::regex SentencePattern(const std::string& sentence) {
        static const std::regex special(R"([.^$|()\[\]*+?\\])");
        static const std::regex mark(R"(\{[0-9]\})");
        return std::regex(std::regex_replace(std::regex_replace(sentence, special, "\\$&"), mark, "(.+)"));
    }

    bool FilledSentences(const std::string& text) const {
        if (sentences.empty()) return false;
        size_t start = 0;
        while (true) {
            const size_t end = text.find("  -  ", start);
            const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const bool filled = std::any_of(sentences.begin(), sentences.end(), [&](const std::regex& pattern) {
                return std::regex_match(piece, pattern);
            });
            if (!filled && !MadeOfStrings(piece)) return false;
            if (end == std::string::npos) return true;
            start = end + 5;
        }
    }

    bool MadeOfStrings(std::string text) const {
        for (const std::string& value : values) {
            if (value.empty()) continue;
            for (size_t at = text.find(value); at != std::string::npos; at = text.find(value))
                text.erase(at, value.size());
        }
        return !HasLetters(text);
    }

    // "scene: path 'text'" for every readable text of the loaded scene without a string.
    std::vector<std::string> TextsWithoutIds(const std::string& scene) const {
        std::vector<std::string> missing;
        for (engine::Component* component : engine::World::Components()) {
            auto* label = dynamic_cast<engine::Text*>(component);
            if (!label || !HasLetters(label->text) || IsKeyHint(label)) continue;
            const auto* localized = label->gameObject()->GetComponent<LocalizedText>();
            if (localized && Known(localized->resourceId)) continue;
            const bool bareCopy = std::find(values.begin(), values.end(), label->text) != values.end();
            if (!bareCopy && (MadeOfStrings(label->text) || FilledSentences(label->text))) continue;
            missing.push_back(scene + ": " + PathOf(label->gameObject()) + " '" + label->text + "'");
        }
        return missing;
    }

    std::vector<std::string> ids;
    std::vector<std::string> values;
    std::vector<std::regex> sentences;
};

TEST_F(SceneTextsTest, EveryTextAPlayerReadsHasItsStringInTheEnglishFile) {
    ASSERT_FALSE(ids.empty()) << "the English string file did not load";
    std::vector<std::string> walked;
    std::vector<std::string> missing;
    for (int index = 0; index <= HIGHEST_BUILD_INDEX; ++index) {
        if (!engine::SceneManager::Exists(index)) continue;
        engine::SceneManager::LoadScene(index);
        driver.Step(2);
        const std::string scene = ActiveScene();
        walked.push_back(scene);
        for (std::string& line : TextsWithoutIds(scene)) missing.push_back(std::move(line));
    }
    // Scenes opened by name only, outside the build order.
    for (const char* scene : {DevicesScene::NAME}) {
        ASSERT_TRUE(engine::SceneManager::Exists(scene)) << scene;
        engine::SceneManager::LoadScene(scene);
        driver.Step(2);
        walked.push_back(ActiveScene());
        for (std::string& line : TextsWithoutIds(scene)) missing.push_back(std::move(line));
    }
    EXPECT_GE(walked.size(), 4u) << "the splash, the menu, the scores and the about scenes at least";
    std::string report;
    for (const std::string& line : missing) report += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << "texts without an id in LocalizedResorces/Strings/English:" << report;
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "String resource not found"), 0);
}

}  // namespace
