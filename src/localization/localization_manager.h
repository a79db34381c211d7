// LocalizationManager: the texts of one language, looked up by id. The table is read from the
// packaged string file "LocalizedResorces/Strings/<Language>" at the first lookup and kept for the
// run; sprites that carry words come from "LocalizedResorces/Atlases/<Language>/<atlas>/", a
// folder of sprites per atlas. The game starts in English; SetLanguage (--language) switches.
//
// Nothing here stops the game: a missing file, atlas, sprite or id is logged as an error and the
// caller keeps the text or sprite it already shows. A failed load leaves the table unloaded, so
// the next lookup tries the file again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/localization/system_language.h"

namespace engine {
class Options;
class Sprite;
}  // namespace engine
class LocalizedSpriteRenderer;
class LocalizedString;

class LocalizationManager {
public:
    static constexpr const char* stringsPath = "LocalizedResorces/Strings/";
    static constexpr const char* spritesPath = "LocalizedResorces/Atlases/";
    // A string file is a few hundred short texts; anything far larger is not one.
    static constexpr uintmax_t MAX_STRINGS_FILE_BYTES = 1024 * 1024;

    static LocalizationManager& Instance();
    // Adds --language NAME.
    static void DefineOptions(engine::Options& options);
    // Loads the language --language names; an unknown name or a missing file keeps English.
    static void Configure(const engine::Options& options);
    // Back to English with nothing loaded (tests, and a change of resource roots).
    static void Reset();

    SystemLanguage currentResourcesLanguage = SystemLanguage::English;
    std::map<std::string, std::string> localizedResourcesDictionary;
    bool resourcesLoaded = false;

    // The text of `resourceId`, or nothing (with an error logged) when the table lacks it.
    std::optional<std::string> GetStringFromResources(const std::string& resourceId);
    std::optional<std::string> GetStringFromResources(const LocalizedString& localizedString);
    // Whether the table has `resourceId`, without the error a missing one logs (optional forms).
    bool HasString(const std::string& resourceId);
    std::shared_ptr<engine::Sprite> GetSpriteFromResources(const LocalizedSpriteRenderer& renderer);

    // Loads `language` unless it is the one already loaded.
    bool SetLanguage(SystemLanguage language);
    // Loads `language` whatever is loaded now.
    bool LoadNewResources(SystemLanguage language) { return LoadResources(language); }
    // Every id of the loaded table, in id order; loads first when asked to or when nothing is loaded.
    std::vector<std::string> GetStringResourcesIdArray(bool reload);

private:
    bool LoadResources(SystemLanguage language);
};
