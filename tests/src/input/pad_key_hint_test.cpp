// PadKeyHint: each pad of a level shows its key while the keyboard is in use, follows a rebound
// key, and hides while the player plays by touch.
#include "src/input/pad_key_hint.h"

#include "engine/core/game_object.h"
#include "tests/src/input/pad_fixture.h"

class PadKeyHintTest : public PadTest {
protected:
    std::string HintOf(int pad) { return Pad(pad)->GetComponent<PadKeyHint>()->Shown(); }
    std::vector<std::string> Hints() {
        std::vector<std::string> all;
        for (int pad = 0; pad < PAD_COUNT; ++pad) all.push_back(HintOf(pad));
        return all;
    }
};

TEST_F(PadKeyHintTest, EachPadShowsItsKeyUntilATouchAndAgainAfterAKeyPress) {
    OpenWithNotes({37});
    driver.Step();
    const std::vector<std::string> keys = {"Space", "F", "J", "K", "L", "D"};
    EXPECT_EQ(Hints(), keys);
    ASSERT_NE(Pad(0)->transform()->Find(PadKeyHint::CHILD_NAME), nullptr);

    TouchTap(1);
    EXPECT_EQ(Hints(), std::vector<std::string>(6, "")) << "a finger on the screen: no hints";
    driver.KeyDown(engine::Key::Escape);  // any key brings them back, not only a pad key
    driver.Step();
    driver.KeyUp(engine::Key::Escape);
    driver.Step();
    EXPECT_EQ(Hints(), keys);

    // A mouse click (pointer 0) is not a touch screen: the hints stay.
    const glm::vec2 at = PadPixel(1);
    driver.PointerDown(0, at.x, at.y);
    driver.Step();
    driver.PointerUp(0, at.x, at.y);
    driver.Step();
    EXPECT_EQ(HintOf(1), "F");
}

TEST_F(PadKeyHintTest, ARenamedKeyShowsAndNoPadKeysMeansNoHints) {
    OpenWithNotes({37});
    PadKeys* padKeys = engine::FindObjectOfType<PadKeys>();
    ASSERT_NE(padKeys, nullptr);
    padKeys->keys[2] = engine::Key::Num7;
    driver.Step();
    EXPECT_EQ(HintOf(2), "7");
    Pad(3)->DeactiveButton();  // a lane the chart never uses
    driver.Step();
    EXPECT_EQ(HintOf(3), "");
    padKeys->SetEnabled(false);
    driver.Step();
    EXPECT_EQ(Hints(), std::vector<std::string>(6, "")) << "no keyboard play, nothing to hint at";
}
