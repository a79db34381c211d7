#include <gtest/gtest.h>
#include "tests/src/input/pad_fixture.h"
#include "src/scoring/score_controller.h"
namespace {
class DebugPadTest : public PadTest {};
TEST_F(DebugPadTest, Dbg) {
    OpenWithNotes({37});
    StartStage(1);
    ASSERT_TRUE(RunUntilClock(9.8));
    auto* pad = Pad(1);
    printf("clock %f inflight %zu i %d released %d\n", player()->tmpTime, notes()->drumList.size(), player()->i, EventsLog::counts().released);
    if (!notes()->drumList.empty()) printf("button %p pad %p\n", (void*)notes()->drumList[0]->Button.Get(), (void*)pad);
    printf("queue %zu target %f entries %zu e0 pad %d end %f\n", pad->noteQueue.size(), pad->TargetObject()->transform.position().y, player()->drumList.size(), entry(0).DrumNumber, entry(0).EndTime);
    if (!pad->noteQueue.empty()) printf("note y %f\n", pad->noteQueue.front()->transform()->position().y);
    printf("hitController %p collider %d pointerHandler %d\n", (void*)pad->hitController, pad->Collider() ? pad->Collider()->enabled() : -1, (bool)engine::Input::pointerHandler);
    KeyTap(1);
    printf("kind %d misses %d taps %d dist %f\n", (int)pad->hitController->hitKind, ScoreController::misses, EventsLog::counts().taps, pad->hitController->distance);
    for (auto& e : engine::Log::Entries()) if (e.level != engine::LogLevel::Info) printf("LOG %s\n", e.text.c_str());
}
}
