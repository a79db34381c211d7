#include "src/persistence/serialization_extensions.h"

std::string SerializationExtensions::KeepBroken(std::string_view key, std::string_view text) {
    return engine::Preferences::KeepBrokenValue(key, text);
}
