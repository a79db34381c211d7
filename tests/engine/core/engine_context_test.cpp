// EngineContext: renewing it puts every part's state back to its defaults, and the parts' static
// names refer to the new state.
#include "engine/core/engine_context.h"

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/resources/preferences.h"
#include "engine/resources/resources.h"

namespace {

struct Counter {
    int value = 7;
};

}  // namespace

TEST(EngineContextTest, AStateIsMadeOnceAndRenewedInPlace) {
    Counter& counter = engine::Context<Counter>();
    EXPECT_EQ(&counter, &engine::Context<Counter>());
    counter.value = 42;
    engine::EngineContext::Renew();
    EXPECT_EQ(&counter, &engine::Context<Counter>()) << "the same place, so references stay good";
    EXPECT_EQ(counter.value, 7);
}

TEST(EngineContextTest, RenewingLeavesNothingOfTheLastWorld) {
    engine::ResetEngineState();
    engine::Time::timeScale = 0.0f;
    engine::Time::frameCount = 99;
    engine::Log::SetEcho(false);
    engine::Log::Info("left over");
    engine::Preferences::SetString("Key", "value");
    engine::Resources::SetRoots({"/nowhere"});
    engine::SceneManager::Register("Leftover", -1, [](engine::Scene&) {});
    engine::Input::Queue({engine::InputEvent::Type::KeyDown, engine::Key::A});
    engine::FrameLoop::RequestQuit();

    engine::ResetEngineState();
    engine::EngineContext::Renew();
    engine::Log::SetEcho(false);

    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine::Time::frameCount, 0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "left over"), 0);
    EXPECT_FALSE(engine::Preferences::HasKey("Key"));
    EXPECT_TRUE(engine::Resources::Roots().empty());
    EXPECT_FALSE(engine::SceneManager::Exists("Leftover"));
    EXPECT_FALSE(engine::FrameLoop::QuitRequested());
    engine::FrameLoop::Frame(1.0 / 60.0);
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::Key::A)) << "the queued key went with the old context";
}
