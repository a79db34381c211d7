// LocalizationManager: loading a language's table and looking texts and sprites up.
#include "src/localization/localization_manager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/options.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/resources/resources.h"
#include "src/localization/localized_sprite_renderer.h"
#include "src/localization/localized_string.h"
#include "src/localization/resources_collection.h"
#include "src/persistence/xml_record_reader.h"

using engine::Log;

namespace {

std::optional<std::string> ReadStringFile(SystemLanguage language) {
    const std::string path = std::string(LocalizationManager::stringsPath) + std::string(SystemLanguages::Name(language));
    const std::optional<std::filesystem::path> file = engine::Resources::Locate(path);
    if (!file) return std::nullopt;
    auto bytes = engine::ReadFileBytes(*file, LocalizationManager::MAX_STRINGS_FILE_BYTES);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The sprites of one atlas folder by name, from the first resource root that has the folder;
// nothing when no root has it.
std::optional<std::vector<std::shared_ptr<engine::Sprite>>> LoadAtlas(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::path& root : engine::Resources::Roots()) {
        const fs::path dir = root / folder;
        if (!fs::is_directory(dir, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file(ec) && (ext == ".svg" || ext == ".png")) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        std::vector<std::shared_ptr<engine::Sprite>> sprites;
        for (const fs::path& file : files) {
            if (auto sprite = engine::Sprite::Load(folder + "/" + file.stem().string())) sprites.push_back(sprite);
        }
        return sprites;
    }
    return std::nullopt;
}

// A loaded sprite is named by its path; the atlas finds it by the file's own name.
std::string SpriteName(const engine::Sprite& sprite) {
    const std::string& name = sprite.name();
    const size_t slash = name.find_last_of('/');
    std::string stem = slash == std::string::npos ? name : name.substr(slash + 1);
    const size_t dot = stem.find_last_of('.');
    return dot == std::string::npos ? stem : stem.substr(0, dot);
}

}  // namespace

LocalizationManager& LocalizationManager::Instance() {
    static LocalizationManager manager;
    return manager;
}

void LocalizationManager::Reset() { Instance() = LocalizationManager(); }

void LocalizationManager::DefineOptions(engine::Options& options) {
    options.Define("language", true, "NAME", "the language of the texts (default English; needs its string file)");
}

void LocalizationManager::Configure(const engine::Options& options) {
    Reset();
    if (!options.Has("language")) return;
    const std::string name = options.Get("language");
    const std::optional<SystemLanguage> language = SystemLanguages::Parse(name);
    if (!language) {
        Log::Error(Log::Cat("--language ", name, ": not a language name; the texts stay in English"));
        return;
    }
    Instance().SetLanguage(*language);
}

bool LocalizationManager::LoadResources(SystemLanguage language) {
    const std::string languageName(SystemLanguages::Name(language));
    std::optional<ResourcesCollection> collection;
    if (std::optional<std::string> text = ReadStringFile(language)) {
        try {
            collection = XmlRecordReader::Document<ResourcesCollection>(*text);
        } catch (const XmlDocumentError& error) {
            Log::Warning(Log::Cat("string file of ", languageName, ": ", error.what()));
        }
    }
    if (!collection) {
        // The table of the language in use stays: a switch to a language without its file keeps
        // the game readable in the old one.
        Log::Error("Error in loading localized strings for language " + languageName + ".");
        return false;
    }
    std::map<std::string, std::string> table;
    for (const SerializedResource& resource : collection->serializedResources) {
        if (!table.emplace(resource.resourceId, resource.Value).second) {
            Log::Error("Duplicated stringId value in language: " + languageName + "!!!");
        }
    }
    localizedResourcesDictionary = std::move(table);
    Log::Info("Strings for language: " + languageName + " loaded.");
    resourcesLoaded = true;
    currentResourcesLanguage = language;
    return true;
}

bool LocalizationManager::SetLanguage(SystemLanguage language) {
    if (resourcesLoaded && language == currentResourcesLanguage) {
        Log::Info("New language is the same as old language. Nothing loaded.");
        return false;
    }
    return LoadResources(language);
}

std::optional<std::string> LocalizationManager::GetStringFromResources(const std::string& resourceId) {
    if (!resourcesLoaded) LoadResources(currentResourcesLanguage);
    if (auto found = localizedResourcesDictionary.find(resourceId); found != localizedResourcesDictionary.end()) {
        return found->second;
    }
    Log::Error("String resource not found: \"" + resourceId + "\" for language:" +
               std::string(SystemLanguages::Name(currentResourcesLanguage)) + ".");
    return std::nullopt;
}

bool LocalizationManager::HasString(const std::string& resourceId) {
    if (!resourcesLoaded) LoadResources(currentResourcesLanguage);
    return localizedResourcesDictionary.count(resourceId) > 0;
}

std::optional<std::string> LocalizationManager::GetStringFromResources(const LocalizedString& localizedString) {
    return GetStringFromResources(localizedString.ResourceId());
}

std::shared_ptr<engine::Sprite> LocalizationManager::GetSpriteFromResources(const LocalizedSpriteRenderer& renderer) {
    const std::string languageName(SystemLanguages::Name(currentResourcesLanguage));
    const auto atlas = LoadAtlas(std::string(spritesPath) + languageName + "/" + renderer.atlasName);
    if (!atlas) {
        Log::Error("Atlas not found: " + renderer.atlasName + " for language:" + languageName + ".");
        return nullptr;
    }
    for (const auto& sprite : *atlas) {
        if (SpriteName(*sprite) == renderer.spriteName) return sprite;
    }
    Log::Error("Sprite resource not found: " + renderer.spriteName + " for language:" + languageName + ".");
    return nullptr;
}

std::vector<std::string> LocalizationManager::GetStringResourcesIdArray(bool reload) {
    if (reload || !resourcesLoaded) LoadResources(currentResourcesLanguage);
    std::vector<std::string> ids;
    ids.reserve(localizedResourcesDictionary.size());
    for (const auto& entry : localizedResourcesDictionary) ids.push_back(entry.first);
    return ids;
}
