#include "src/persistence/serialization_extensions.h"

std::string SerializationExtensions::KeepBroken(std::string_view key, std::string_view text) {
    const std::string base = std::string(key) + ".broken";
    std::string target = base;
    for (int n = 2; engine::Preferences::HasKey(target); ++n) {
        if (engine::Preferences::GetString(target) == text) return target;
        target = base + std::to_string(n);
    }
    engine::Preferences::SetString(target, text);
    engine::Preferences::Save();
    engine::Log::Warning(engine::Log::Cat("Kept the unusable '", key, "' record as '", target, "'"));
    return target;
}
