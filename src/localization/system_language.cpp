// SystemLanguages: names of the languages.
#include "src/localization/system_language.h"

#include <cctype>

std::optional<SystemLanguage> SystemLanguages::Parse(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        const std::string_view known = NAMES[i];
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t c = 0; c < known.size() && same; ++c) {
            same = std::tolower(static_cast<unsigned char>(known[c])) == std::tolower(static_cast<unsigned char>(name[c]));
        }
        if (same) return static_cast<SystemLanguage>(i);
    }
    return std::nullopt;
}
