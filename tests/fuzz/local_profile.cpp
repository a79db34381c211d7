// Fuzz target: the game-services profile kept in the store. Any text must load into a profile
// whose achievements and leaderboards answer within their bounds; a damaged one is kept aside.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/local_profile_services.h"
#include "engine/resources/preferences.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartInput();
    // A look-only store in a folder that does not exist: keeping a damaged profile aside touches no disk.
    static const bool opened = [] {
        engine::Preferences::Load("/nonexistent/drumfall-fuzz", engine::Preferences::Access::ReadOnly);
        return true;
    }();
    (void)opened;
    engine::Preferences::DeleteAll();
    engine::Preferences::SetString(engine::platform::LocalProfileServices::PROFILE_KEY,
                                   std::string(reinterpret_cast<const char*>(data), size));
    engine::platform::LocalProfileServices profile;
    if (profile.LeaderboardRows("board").size() > engine::platform::LocalProfileServices::LEADERBOARD_ROWS)
        fuzz::Broken();
    profile.IsUnlocked("achievement");
    return 0;
}
