// ScriptedPlayer: plays the stage by striking the pads as a drum kit does, each strike handed to
// its pad with its own moment on the audio clock and judged at the song position heard then. For
// each note in flight it strikes the note's pad when the player would hear the note's drum less
// the mode's lead:
//   perfect  0.06 s before: well inside Perfect, and early enough that the note's own sound, let
//            through by the hit, starts whole on its frame
//   good     0.6 s before: the note is 1.0 to 2.0 units above its target
//   idle     never presses anything
// A strike is made in the frame before its moment comes (after the play routine, as a kit's are)
// and reaches the pad at once, so however slow the frames come (a busy machine) the judgement is
// the same.
// Chosen with --autoplay perfect|good|idle; tests and checks use it, and a person can watch it play.
#pragma once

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
    int taps = 0;  // strikes made so far

    // The lead of a mode in seconds; negative for idle.
    static double LeadOf(Mode mode);
    // "perfect", "good" or "idle"; nothing for any other text.
    static std::optional<Mode> ParseMode(std::string_view text);

    static void DefineOptions(engine::Options& options);
    // Reads --autoplay: false (and `error` set) for a value it does not know. With a playing mode
    // it makes a scripted player that lives across scene changes.
    static bool Begin(const engine::Options& options, std::string& error);
    // Makes the scripted player object (kept across scene changes), or gives the one there is the mode.
    static ScriptedPlayer* Create(Mode mode);

protected:
    void LateUpdate() override;

private:
    NotesController* Notes();

    engine::Ref<NotesController> notes;
    std::vector<const Drum*> tapped;  // notes in flight already struck for
};
