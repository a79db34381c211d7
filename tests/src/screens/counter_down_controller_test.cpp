// CounterDownController: the five labels, 0.5 s each on unscaled time, and play resuming only once
// "GO!" has had its time, on both the pause and the rescue path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "src/screens/ui_builders.h"
#include "src/screens/counter_down_controller.h"
#include "tests/src/screens/screens_test.h"

using engine::Log;
using engine::World;

namespace {

class CountdownTest : public ScreensTest {
protected:
    // Frames (1/64 s) at which each label first showed, until play resumed or `maxFrames` ran.
    struct Seen {
        std::vector<std::string> labels;
        std::vector<int> firstFrames;
        int resumedAt = -1;
    };
    template <class Resumed>
    Seen Watch(CounterDownController* countdown, Resumed resumed, int maxFrames = 400) {
        Seen seen;
        for (int frame = 0; frame < maxFrames && seen.resumedAt < 0; ++frame) {
            const std::string& label = countdown->Label()->text;
            if (countdown->Obj()->activeSelf() && (seen.labels.empty() || seen.labels.back() != label)) {
                seen.labels.push_back(label);
                seen.firstFrames.push_back(frame);
            }
            clock.Step();
            if (resumed()) seen.resumedAt = frame + 1;
        }
        return seen;
    }
};

TEST_F(CountdownTest, CountsThreeTwoOneZeroGoAndResumesOnlyAfterGo) {
    struct Case {
        const char* name;
        bool rescue;
        const char* resumeLine;  // what the resumed path logs
        const char* otherLine;   // what the other path logs
    };
    const Case cases[] = {{"after a pause", false, "UnPauseGame()", "PlayFromRescue"},
                          {"after a rescue", true, "PlayFromRescue", "UnPauseGame()"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        CounterDownController* countdown = UIBuilders::MakeCountdown();
        EXPECT_FALSE(countdown->Obj()->activeSelf()) << "hidden while idle";
        controller()->PauseGame();  // time scale 0: the countdown runs on unscaled time
        ASSERT_EQ(engine::Time::timeScale, 0.0f);

        countdown->StarCounting(c.rescue);
        const Seen seen = Watch(countdown, [&] { return Log::Count(c.resumeLine) > 0; });

        EXPECT_EQ(seen.labels, (std::vector<std::string>{"3", "2", "1", "0", "GO!"}));
        EXPECT_EQ(seen.firstFrames, (std::vector<int>{0, 32, 64, 96, 128})) << "0.5 s a step";
        EXPECT_EQ(seen.resumedAt, 160) << "play resumes when GO! has had its 0.5 s, 2.5 s in all";
        EXPECT_EQ(Log::Count(c.otherLine), 0);
        EXPECT_FALSE(countdown->Obj()->activeSelf());
        EXPECT_FLOAT_EQ(countdown->transform()->localScale.x, CounterDownController::END_SCALE);
        World::DestroyImmediate(countdown->gameObject());
        controller()->ResetGame();
    }
}

TEST_F(CountdownTest, StartingAgainWhileCountingResumesOnceAtTheEndOfTheLastCountdown) {
    CounterDownController* countdown = UIBuilders::MakeCountdown();
    controller()->PauseGame();
    countdown->StarCounting(false);
    Run(1.0);
    Log::Clear();
    countdown->StarCounting(false);
    const Seen seen = Watch(countdown, [] { return Log::Count("UnPauseGame()") > 0; });
    EXPECT_EQ(seen.labels.front(), "3") << "counting starts over";
    EXPECT_EQ(seen.resumedAt, 160);
    Run(3.0);
    EXPECT_EQ(Log::Count("UnPauseGame()"), 1) << "the first countdown never resumes play";
}

}  // namespace
