// SettingsValuesNames: the positions of the settings record. Position 3 has no name: the reset
// writes "false" there and nothing else uses it; it stays so the positions above keep their
// numbers in stored documents.
#pragma once

enum class SettingsValuesNames {
    Vibrations = 0,
    DrumsVolume = 1,
    AudioVolume = 2,
    Headphones = 4,
    Effects = 5,
    EffectsVolume = 6,
    RateUs = 7,
    MenuMusic = 8,
};
