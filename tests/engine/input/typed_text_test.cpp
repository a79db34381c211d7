// Typed text: what the keyboard made of the keys reaches the frame it was typed in, in order, and
// is gone the frame after; a text longer than one event holds is cut between characters.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_test.h"

using namespace engine;

namespace {

class TypedTextTest : public EngineTest {};

}  // namespace

TEST_F(TypedTextTest, TypedTextLastsOneFrameAndIsCutBetweenCharacters) {
    driver.Type("/ho");
    driver.Type("me/Ü");
    driver.Step();
    EXPECT_EQ(Input::TypedText(), "/home/Ü");
    driver.Step();
    EXPECT_EQ(Input::TypedText(), "");

    // 30 bytes of 'a' and then a two-byte character: the event holds 31 bytes, so the Ü goes.
    const InputEvent event = InputEvent::Typed(std::string(30, 'a') + "Ü");
    EXPECT_EQ(std::string(event.text), std::string(30, 'a'));
}
