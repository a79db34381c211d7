// A two-pole band-pass filter (constant peak gain), retuned as the voice moves.
#pragma once

namespace assetgen {

class Resonator {
public:
    void Tune(double frequency, double bandwidth, int sampleRate);
    float Process(float input);

private:
    double b0 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace assetgen
