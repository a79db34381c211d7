// PracticeFixture: the garage with the practice features listening, as the program starts them,
// for the sessions that try practice and the timing pages end to end; they are taken down again
// after each test. Screenshot saves the next frame when DRUMFALL_SCREENSHOT_DIR is set.
#pragma once

#include "engine/core/world.h"
#include "engine/render/text.h"
#include "src/practice/practice_start.h"
#include "tests/src/stages/garage_fixture.h"
#include "tests/support/session_screenshots.h"

class PracticeFixture : public GarageTest {
protected:
    void SetUp() override {
        GarageTest::SetUp();
        if (!ContentBuilt()) GTEST_SKIP() << "needs the generated content";
        engine::Random::Seed(7);
        PracticeStart::Begin(engine::Options{});
        screenshots.StartIfAsked();
    }
    void TearDown() override {
        screenshots.Remove();
        if (PracticeStart* practice = PracticeStart::Instance()) engine::Destroy(practice->gameObject());
        GarageTest::TearDown();
    }
    void Screenshot(const std::string& name) { screenshots.Take(driver, name); }
    static std::string TextAt(const std::string& path) { return At(path)->GetComponent<engine::Text>()->text; }

    SessionScreenshots screenshots;
};
