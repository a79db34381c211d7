/*
 * Runs particle emitters for counted frames of 1/60 second and checks how many particles live and
 * how they move. The helper fixes the rate, lifetime range and seed, which lets the tests derive
 * their limits from those numbers. Emission can be stopped and restarted while existing particles
 * live on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/particle_system.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystem* Emitter(uint32_t seed = 1) {
        auto* system = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
        system->rate = 30.0f;
        system->lifetime = {0.5f, 1.0f};
        system->seed = seed;
        return system;
    }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndOldParticlesDieAtTheEndOfTheirLife) {
    ParticleSystem* system = Emitter();
    driver.Step(1 + 20);  // a third of a second: ten particles, none old enough to die
    EXPECT_EQ(system->particleCount(), 10);
    // Everything born in the last 0.5 seconds is still alive, about 15 particles, and nothing
    // older than 1 second is, about 30. The limits below follow from that.
    driver.Step(120);
    // Steady state: 30 per second living 0.5 to 1 s each, about 22 alive.
    EXPECT_GT(system->particleCount(), 14);
    EXPECT_LT(system->particleCount(), 31);
    for (const auto& p : system->particles()) EXPECT_LT(p.age, p.lifetime);
}

TEST_F(ParticleSystemTest, EmissionOffStopsNewParticlesWhileTheLivingOnesFinish) {
    ParticleSystem* system = Emitter();
    driver.Step(31);
    const int alive = system->particleCount();
    ASSERT_GT(alive, 0);
    system->Stop();
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->IsAlive());
    // After 15 frames the newest particles are about 0.25 seconds old, below the shortest lifetime
    // of 0.5.
    driver.Step(15);
    EXPECT_GT(system->particleCount(), 0);
    EXPECT_LE(system->particleCount(), alive);
    driver.Step(46);  // longer than any lifetime
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->IsAlive());

    system->Emit(5);  // a burst works with emission off
    EXPECT_EQ(system->particleCount(), 5);
    system->Play();
    driver.Step(30);
    EXPECT_GT(system->particleCount(), 5);
}

TEST_F(ParticleSystemTest, ParticlesFlyWithinTheSpreadStayUnderTheCapAndRepeatForASeed) {
    ParticleSystem* a = Emitter(7);
    a->direction = 90.0f;
    a->spread = 20.0f;
    // Equal ends of the range give one fixed speed, so only the direction varies.
    a->speed = {2.0f, 2.0f};
    // At 30 per second the cap is reached after 0.4 seconds, before any particle can die.
    a->maxParticles = 12;
    ParticleSystem* b = Emitter(7);
    int most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        driver.Step();
        most = std::max(most, a->particleCount());
    }
    EXPECT_EQ(most, 12) << "capped";
    for (const auto& p : a->particles()) {
        const float angle = glm::degrees(std::atan2(p.velocity.y, p.velocity.x));
        // The spread applies to each side of the direction: 90 minus 20 to 90 plus 20 degrees.
        EXPECT_GE(angle, 70.0f - 1e-3);
        EXPECT_LE(angle, 110.0f + 1e-3);
    }
    ASSERT_GE(b->particleCount(), 1);
    // Both systems emit during the same frames, so equal lifetimes need a separate random sequence
    // per system.
    EXPECT_EQ(a->particles()[0].lifetime, b->particles()[0].lifetime) << "the same seed gives the same particles";
}

}  // namespace
