// The banner that tells the player progress is not saved: it comes up with the store's first
// failed save, over whatever scene is shown, says why, and goes by itself.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/game_object.h"
#include "engine/platform/platform_services_subsystem.h"
#include "engine/platform/store_notice.h"
#include "engine/render/text.h"
#include "engine/resources/preferences.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using namespace engine::platform;

namespace {

// The notice needs a renderer and a camera for its text, so those are set up before the subsystem
// that brings it up is added.
class StoreNoticeTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Camera::Create();
        FrameLoop::AddSubsystem(std::make_unique<PlatformServicesSubsystem>());
    }
};

TEST_F(StoreNoticeTest, AFailedSaveIsShownOnceAndTheBannerGoesBySelf) {
    // A plain file stands where the store expects its folder, so nothing can be written below that
    // path and saving fails.
    std::ofstream(dataDir / "blocked") << "a file, not a folder";
    Preferences::Load(dataDir / "blocked");
    driver.Step(2);
    EXPECT_EQ(StoreNotice::Current(), nullptr) << "nothing to tell before a save fails";

    Preferences::SetString("SaveGame", "progress");
    EXPECT_FALSE(Preferences::Save());
    // A single frame after the failed save is enough for the banner to be there.
    driver.Step();
    StoreNotice* notice = StoreNotice::Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->message(), "Progress cannot be saved: the data folder cannot be written.");
    const Text* label = notice->gameObject()->GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, notice->message());

    // Half a second more than the banner's showing time, so it has removed itself.
    driver.RunSeconds(StoreNotice::SHOWN_SECONDS + 0.5);
    EXPECT_EQ(StoreNotice::Current(), nullptr);
    // Saving fails again for the same reason, and two frames are more than the first banner needed
    // to appear.
    EXPECT_FALSE(Preferences::Save());
    driver.Step(2);
    EXPECT_EQ(StoreNotice::Current(), nullptr) << "shown once a run";
}

}  // namespace
