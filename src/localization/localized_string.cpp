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
        std::string mark = "{";
        mark += std::to_string(index);
        mark += '}';
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), values[index]);
    }
    return text;
}

std::string LocalizedString::Count(const std::string& id, long long count, std::string one, std::string other) {
    const std::string number = std::to_string(count);
    // A language with a form of its own for this number (a dual, a zero) has it under the number.
    const std::string exact = id + "." + number;
    if (LocalizationManager::Instance().HasString(exact)) return Sentence(exact, "", {number});
    return count == 1 ? Sentence(id + ".one", std::move(one), {number}) : Sentence(id + ".other", std::move(other), {number});
}

std::string LocalizedString::LevelName(int level) {
    const auto& names = Constants::GameModel::LevelNames;
    if (level < 1 || level > static_cast<int>(names.size())) return {};
    return LocalizedString("level.name." + std::to_string(level), std::string(names[level - 1])).Text();
}
