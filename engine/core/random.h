// Random: the one generator of the whole game. Seeded once (--seed), so a headless run with a fixed
// seed is fully repeatable. The distributions are our own so the numbers do not depend on the
// standard library's implementation.
#pragma once

#include <cstdint>

#include "engine/core/engine_context.h"

namespace engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static uint32_t Next();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max].
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();

private:
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        uint64_t state = 0x853c49e6748fea9bULL;
    };
    static inline uint64_t& state = Context<State>().state;
};

}  // namespace engine
