// The paths of every generated resource, relative to the resource root, as the game loads them.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/assetgen/chart_plan.h"
#include "tools/assetgen/level_design.h"

namespace assetgen {

struct ResourceNames {
    // "Audio/E_Lvl1_NeonTerror.mid" (NORMAL), "Audio/Lvl1_NeonTerror.mid" (HARD).
    static std::string Chart(const LevelDesign& design, LevelsDifficulty difficulty);
    // "Audio/Music/Lvl1_NeonTerrorTrack.ogg".
    static std::string Song(const LevelDesign& design);
    // "Resources/Sounds/<name>.mp3" or ".ogg".
    static std::string Sound(const std::string& name, const char* extension);

    // The pads' samples, in pad order: the names the drum pads load.
    static const std::array<const char*, PAD_COUNT>& PadSamples();
    // Effects of the native sound player (MP3).
    static const std::vector<const char*>& NativeEffects();
    // Effects played through the engine's audio sources (OGG).
    static const std::vector<const char*>& ClipEffects();
    static constexpr const char* MENU_MUSIC = "MenuMusic";

    // Every path above, sorted.
    static std::vector<std::string> All();
};

}  // namespace assetgen
