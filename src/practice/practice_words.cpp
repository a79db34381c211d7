/*
 * Looks up practice texts by id in the language's strings and falls back to the English passed in.
 */
#include "src/practice/practice_words.h"

#include <array>

#include "src/localization/localization_manager.h"

namespace PracticeWords {

std::string Get(const char* id, const char* english) {
    return LocalizationManager::Instance().GetStringFromResources(id).value_or(english);
}

std::string PadName(int pad) {
    static constexpr std::array<const char*, 6> IDS = {"practice.pad.0", "practice.pad.1", "practice.pad.2",
                                                       "practice.pad.3", "practice.pad.4", "practice.pad.5"};
    static constexpr std::array<const char*, 6> ENGLISH = {"KICK", "SNARE", "HI-HAT", "TOM", "CRASH", "PC"};
    // The two tables share one index, so the range is checked once for both; a pad outside 0 to 5
    // shows as a question mark.
    if (pad < 0 || pad >= static_cast<int>(IDS.size())) return "?";
    return Get(IDS[static_cast<size_t>(pad)], ENGLISH[static_cast<size_t>(pad)]);
}

}  // namespace PracticeWords
