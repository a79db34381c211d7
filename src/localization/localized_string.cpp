// LocalizedString: the lookup on first read.
#include "src/localization/localized_string.h"

#include "src/core/constants.h"
#include "src/localization/localization_manager.h"

const std::string& LocalizedString::Text() {
    if (!loaded) {
        text = LocalizationManager::Instance().GetStringFromResources(resourceId).value_or(defaultString);
        loaded = true;
    }
    return text;
}

std::string LocalizedString::Sentence(std::string id, std::string english, const std::vector<std::string>& values) {
    std::string text = LocalizedString(std::move(id), std::move(english)).Text();
    for (size_t index = 0; index < values.size(); ++index) {
        const std::string mark = "{" + std::to_string(index) + "}";
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), values[index]);
    }
    return text;
}

std::string LocalizedString::LevelName(int level) {
    const auto& names = Constants::GameModel::LevelNames;
    if (level < 1 || level > static_cast<int>(names.size())) return {};
    return LocalizedString("level.name." + std::to_string(level), std::string(names[level - 1])).Text();
}
