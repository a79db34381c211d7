// The inner loops of the mixer: add a run of source frames, scaled by a gain, into an interleaved
// stereo buffer. Constant gain is the common case; a ramp moves the gain linearly, frame i
// getting gain + step × (i + 1).
//
// Each loop works in fixed chunks of four frames over non-aliasing pointers and finishes with a
// plain tail: a chunk of known length is what the compiler turns into vector instructions at our
// optimisation level, on x86 and ARM alike.
#pragma once

#include <cmath>

namespace engine::mix {

inline constexpr int CHUNK = 4;

inline void AddMono(float* __restrict dst, const float* __restrict src, int n, float gain) {
    int i = 0;
    for (; i + CHUNK <= n; i += CHUNK) {
        float* d = dst + 2 * i;
        const float* s = src + i;
        for (int k = 0; k < CHUNK; ++k) {
            d[2 * k] += s[k] * gain;
            d[2 * k + 1] += s[k] * gain;
        }
    }
    for (; i < n; ++i) {
        dst[2 * i] += src[i] * gain;
        dst[2 * i + 1] += src[i] * gain;
    }
}

inline void AddStereo(float* __restrict dst, const float* __restrict src, int n, float gain) {
    const int samples = 2 * n;
    int i = 0;
    for (; i + 2 * CHUNK <= samples; i += 2 * CHUNK) {
        for (int k = 0; k < 2 * CHUNK; ++k) dst[i + k] += src[i + k] * gain;
    }
    for (; i < samples; ++i) dst[i] += src[i] * gain;
}

inline void AddMonoRamp(float* __restrict dst, const float* __restrict src, int n, float gain, float step) {
    for (int i = 0; i < n; ++i) {
        const float s = src[i] * (gain + step * static_cast<float>(i + 1));
        dst[2 * i] += s;
        dst[2 * i + 1] += s;
    }
}

inline void AddStereoRamp(float* __restrict dst, const float* __restrict src, int n, float gain, float step) {
    int i = 0;
    for (; i + CHUNK <= n; i += CHUNK) {
        float g[CHUNK];
        for (int k = 0; k < CHUNK; ++k) g[k] = gain + step * static_cast<float>(i + k + 1);
        float* d = dst + 2 * i;
        const float* s = src + 2 * i;
        for (int k = 0; k < CHUNK; ++k) {
            d[2 * k] += s[2 * k] * g[k];
            d[2 * k + 1] += s[2 * k + 1] * g[k];
        }
    }
    for (; i < n; ++i) {
        const float g = gain + step * static_cast<float>(i + 1);
        dst[2 * i] += src[2 * i] * g;
        dst[2 * i + 1] += src[2 * i + 1] * g;
    }
}

// Adds a whole stereo block, ramping from `from` to `to` over it (constant when they are equal).
inline void AddStereoBlock(float* __restrict dst, const float* __restrict src, int n, float from, float to) {
    if (from == to) {
        AddStereo(dst, src, n, to);
    } else {
        AddStereoRamp(dst, src, n, from, (to - from) / static_cast<float>(n));
    }
}

// The output stage's safety limiter. Music and a full kit can add up past full scale; a hard clip
// there crackles. Samples below the knee pass untouched (so quiet mixes and onset measurements are
// exact); above it the level bends smoothly towards full scale and never passes it.
inline constexpr float LIMIT_KNEE = 0.891f;  // -1 dBFS

inline float SoftLimit(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= LIMIT_KNEE) return x;
    constexpr float range = 1.0f - LIMIT_KNEE;
    const float bent = LIMIT_KNEE + range * std::tanh((magnitude - LIMIT_KNEE) / range);
    return std::copysign(bent, x);
}

inline void SoftLimitBlock(float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        if (std::fabs(samples[i]) > LIMIT_KNEE) samples[i] = SoftLimit(samples[i]);
    }
}

}  // namespace engine::mix
