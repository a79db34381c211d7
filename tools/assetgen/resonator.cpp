#include "tools/assetgen/resonator.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

constexpr double TWO_PI = 6.283185307179586;

}  // namespace

void Resonator::Tune(double frequency, double bandwidth, int sampleRate) {
    frequency = std::clamp(frequency, 40.0, sampleRate * 0.45);
    const double w0 = TWO_PI * frequency / sampleRate;
    const double q = frequency / std::max(bandwidth, 10.0);
    const double alpha = std::sin(w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(w0) / a0;
    a2 = (1.0 - alpha) / a0;
}

float Resonator::Process(float input) {
    const double y = b0 * input + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = y;
    return static_cast<float>(y);
}

}  // namespace assetgen
