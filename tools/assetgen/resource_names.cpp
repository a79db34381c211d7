#include "tools/assetgen/resource_names.h"

#include <algorithm>

namespace assetgen {

std::string ResourceNames::Chart(const LevelDesign& design, LevelsDifficulty difficulty) {
    const char* prefix = difficulty == LevelsDifficulty::HARD ? "Lvl" : "E_Lvl";
    return "Audio/" + std::string(prefix) + std::to_string(design.level) + "_" + design.song + ".mid";
}

std::string ResourceNames::Song(const LevelDesign& design) {
    return "Audio/Music/Lvl" + std::to_string(design.level) + "_" + design.song + "Track.ogg";
}

std::string ResourceNames::Sound(const std::string& name, const char* extension) {
    return "Resources/Sounds/" + name + extension;
}

const std::array<const char*, PAD_COUNT>& ResourceNames::PadSamples() {
    static const std::array<const char*, PAD_COUNT> names = {"Kick",   "SnareDrum", "HiHat",
                                                             "TomTom", "Ride",      "Computer"};
    return names;
}

const std::vector<const char*>& ResourceNames::NativeEffects() {
    static const std::vector<const char*> names = {"CatSound", "LightSwitchSound", "EvilLaugh1", "EvilLaugh2",
                                                   "EvilLaugh3"};
    return names;
}

const std::vector<const char*>& ResourceNames::ClipEffects() {
    static const std::vector<const char*> names = {"Boo1",     "Boo2",      "Boo3",         "ButtonClick",
                                                   "WinSound", "LoseSound", "SplashJingle", MENU_MUSIC};
    return names;
}

std::vector<std::string> ResourceNames::All() {
    std::vector<std::string> all;
    for (const LevelDesign& design : LevelDesigns()) {
        all.push_back(Chart(design, LevelsDifficulty::NORMAL));
        all.push_back(Chart(design, LevelsDifficulty::HARD));
        all.push_back(Song(design));
    }
    for (const char* name : PadSamples()) all.push_back(Sound(name, ".mp3"));
    for (const char* name : NativeEffects()) all.push_back(Sound(name, ".mp3"));
    for (const char* name : ClipEffects()) all.push_back(Sound(name, ".ogg"));
    std::sort(all.begin(), all.end());
    return all;
}

}  // namespace assetgen
