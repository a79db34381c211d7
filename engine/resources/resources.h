// Resources: packaged files addressed by a path relative to the resource roots, e.g.
// "Audio/E_Lvl1_NeonTerror.mid" or "Resources/Sounds/Kick" (a path without an extension matches
// any supported one). Authored assets and the generated content are both roots; the first root
// that has the file wins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_context.h"

namespace engine {

class Resources {
public:
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static const std::vector<std::filesystem::path>& Roots() { return roots; }

    static std::optional<std::filesystem::path> Locate(std::string_view path);
    static bool Exists(std::string_view path) { return Locate(path).has_value(); }
    // Whole file contents; nullopt (and one logged error) when the file is missing or too large.
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view path);
    static std::optional<std::string> LoadText(std::string_view path);

    static constexpr uintmax_t MAX_FILE_BYTES = 256u * 1024u * 1024u;

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::vector<std::filesystem::path> roots;
    };
    static inline std::vector<std::filesystem::path>& roots = Context<State>().roots;
};

// Reads a whole file with a size limit; used by Resources and by stores outside the resource roots.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& file, uintmax_t maxBytes);

}  // namespace engine
