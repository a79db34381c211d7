// Fuzz target: any text stored under a record's key goes through that record's reader. The reader
// must never crash; what it accepts must write out and read back as the same record, and the getters
// of an accepted record must cope with whatever texts it holds.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "src/persistence/player_game_state.h"
#include "src/persistence/save_game.h"
#include "src/persistence/serialization_extensions.h"
#include "src/persistence/settings.h"

namespace {

template <class T>
const T* ReadBack(std::string_view text, std::optional<T>& kept) {
    try {
        kept = SerializationExtensions::XmlDeserializeFromString<T>(text);
    } catch (const XmlDocumentError&) {
        return nullptr;
    }
    if (!kept) return nullptr;
    const std::string written = SerializationExtensions::XmlSerializeToString(*kept);
    const std::optional<T> again = SerializationExtensions::XmlDeserializeFromString<T>(written);  // must not throw
    if (!again || !(*again == *kept)) std::abort();
    if (SerializationExtensions::XmlSerializeToString(*again) != written) std::abort();
    return &*kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    engine::Log::Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<Settings> settings;
    if (ReadBack(text, settings)) {
        for (int position = 0; position < Settings::settingsPositionsCount; ++position) {
            const auto name = static_cast<SettingsValuesNames>(position);
            settings->GetBoolValue(name);
            settings->GetFloatValue(name);
            settings->GetIntValue(name);
            settings->GetStringValue(name);
        }
    }

    std::optional<SaveGame> save;
    if (ReadBack(text, save)) {
        std::string why;
        if (save->IsUsable(why)) {
            save->GetMainScore();
            for (int lvl = 0; lvl <= 6; ++lvl) {
                save->GetLastUnlockedStage(lvl);
                save->IsLelevUnlocked(lvl);
                for (int stage = 0; stage <= 6; ++stage) save->GetStarsNumber(lvl, stage);
            }
            save->GetLastUnlockedLevel();
        }
    }

    std::optional<PlayerGameState> state;
    ReadBack(text, state);
    return 0;
}
