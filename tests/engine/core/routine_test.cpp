#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/core/world.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class Waiter : public Component {
public:
    int scaledDone = 0;
    int realDone = 0;
    int steps = 0;
    bool untilDone = false;
    bool flag = false;

    Routine Scaled(double t) {
        co_await Seconds{t};
        ++scaledDone;
    }
    Routine Real(double t) {
        co_await RealSeconds{t};
        ++realDone;
    }
    Routine Forever() {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }
    Routine WaitFlag() {
        co_await Until{[this] { return flag; }};
        untilDone = true;
    }
    Routine Parent() {
        co_await Scaled(0.1);
        ++steps;
    }
};

class RoutineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        waiter = GameObject::Create("Waiter")->AddComponent<Waiter>();
    }
    Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    Time::timeScale = 0.0f;
    waiter->StartRoutine(waiter->Scaled(0.5));
    waiter->StartRoutine(waiter->Real(0.5));
    driver.RunSeconds(1.0);
    EXPECT_EQ(waiter->scaledDone, 0);
    EXPECT_EQ(waiter->realDone, 1);
    Time::timeScale = 1.0f;
    driver.RunSeconds(0.6);
    EXPECT_EQ(waiter->scaledDone, 1);
}

TEST_F(RoutineTest, UntilAndChildRoutines) {
    waiter->StartRoutine(waiter->WaitFlag());
    waiter->StartRoutine(waiter->Parent());
    driver.Step(3);
    EXPECT_FALSE(waiter->untilDone);
    waiter->flag = true;
    driver.Step();
    EXPECT_TRUE(waiter->untilDone);
    driver.RunSeconds(0.2);
    EXPECT_EQ(waiter->scaledDone, 1);
    EXPECT_EQ(waiter->steps, 1);
}

TEST_F(RoutineTest, DeactivatedOrDestroyedOwnersNeverResume) {
    waiter->StartRoutine(waiter->Forever());
    driver.Step(2);
    const int before = waiter->steps;
    waiter->gameObject()->SetActive(false);
    driver.Step(3);
    EXPECT_EQ(waiter->steps, before);
    waiter->gameObject()->SetActive(true);
    driver.Step(3);
    EXPECT_EQ(waiter->steps, before);  // reactivation does not bring a stopped routine back

    waiter->StartRoutine(waiter->Forever());
    Destroy(waiter->gameObject());
    driver.Step(3);  // under the address sanitizer this proves no freed frame is touched
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    RoutineHandle a = waiter->StartRoutine(waiter->Forever());
    waiter->StartRoutine(waiter->Real(0.05));
    waiter->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    driver.Step(5);
    EXPECT_EQ(waiter->steps, 1);
    EXPECT_EQ(waiter->realDone, 1);
}

class SelfStopper : public Component {
public:
    int after = 0;
    Routine StopsItself() {
        co_await NextFrame{};
        gameObject()->SetActive(false);  // ends this very routine
        co_await NextFrame{};
        ++after;
    }
};

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    auto* stopper = GameObject::Create("Stopper")->AddComponent<SelfStopper>();
    stopper->StartRoutine(stopper->StopsItself());
    driver.Step(4);
    EXPECT_EQ(stopper->after, 0);
    EXPECT_EQ(Routines::Count(), 0u);
}

}  // namespace
