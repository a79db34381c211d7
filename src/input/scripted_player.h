// ScriptedPlayer: plays the stage by pressing the pads' keys, through the same input path as a
// person (key events queued to the engine's input, turned into touches on the pads by PadKeys).
// For each note in flight it presses the note's pad key once the chart clock reaches the note's
// landing (StageTiming) minus the mode's lead, and lets go a frame later:
//   perfect  0.06 s before the landing: well inside Perfect, and early enough that the note's
//            own sound, let through by the hit, starts whole on its frame
//   good     0.6 s before: the note is 1.0 to 2.0 units above its target
//   idle     never presses anything
// The key reaches the pad on the frame after the press is queued, as a key a person presses does.
// Chosen with --autoplay perfect|good|idle; tests and checks use it, and a person can watch it play.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Options;
}
class Drum;
class NotesController;

class ScriptedPlayer : public engine::Component {
public:
    enum class Mode { Idle, Perfect, Good };

    static constexpr double PERFECT_LEAD = 0.06;
    static constexpr double GOOD_LEAD = 0.6;
    static constexpr const char* OBJECT_NAME = "ScriptedPlayer";

    Mode mode = Mode::Idle;
    int taps = 0;  // key presses made so far

    // The lead of a mode in seconds; negative for idle.
    static double LeadOf(Mode mode);
    // "perfect", "good" or "idle"; nothing for any other text.
    static std::optional<Mode> ParseMode(std::string_view text);

    static void DefineOptions(engine::Options& options);
    // Reads --autoplay: false (and `error` set) for a value it does not know. With a playing mode
    // it makes a scripted player that lives across scene changes.
    static bool Begin(const engine::Options& options, std::string& error);
    // Makes the scripted player object (kept across scene changes).
    static ScriptedPlayer* Create(Mode mode);

protected:
    void Update() override;

private:
    NotesController* Notes();
    void ReleaseKeys();

    engine::Ref<NotesController> notes;
    std::vector<const Drum*> tapped;  // notes in flight already pressed for
    std::array<bool, 6> keyDown{};
};
