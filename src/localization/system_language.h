// SystemLanguage: the languages a string file can be written for, named as the files are named
// ("LocalizedResorces/Strings/English"). The game runs in English; the others exist so that a
// translation only needs its file.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
    ChineseTraditional, Unknown,
};

class SystemLanguages {
public:
    static constexpr std::array<std::string_view, 43> NAMES = {
        "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
        "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
        "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian",
        "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
        "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified",
        "ChineseTraditional", "Unknown",
    };

    static std::string_view Name(SystemLanguage language) {
        const auto index = static_cast<size_t>(language);
        return index < NAMES.size() ? NAMES[index] : "Unknown";
    }
    // The language of a name, ignoring case ("english", "English"); nothing for an unknown name.
    static std::optional<SystemLanguage> Parse(std::string_view name);
};
