#include "src/core/tap.h"

#include <algorithm>

float Tap::Level() const {
    // Loudness follows the square of the stick's speed closely enough for a drum pad, and keeps a
    // velocity of 20 near -30 dB where a linear curve would leave it at -16 dB.
    const float v = static_cast<float>(std::clamp(velocity, 0, FULL_VELOCITY)) / FULL_VELOCITY;
    return v * v;
}

std::string_view Tap::SourceName(TapSource source) {
    switch (source) {
        case TapSource::Touch: return "touch";
        case TapSource::Key: return "key";
        case TapSource::Gamepad: return "gamepad";
        case TapSource::Kit: return "kit";
        case TapSource::File: return "file";
    }
    return "touch";
}
