// PlatformOverlay: what the desktop services draw over the game: the sponsor break (full screen,
// progress bar, seconds left, close button), the consent card (two answers), and the local
// profile's achievements and leaderboard screens (close button). One at a time, in that order of
// precedence. Each fills the view with a touch blocker so nothing under it can be pressed.
//
// The overlay object exists only while something is shown; Sync(), called once per frame by the
// platform services subsystem, creates it in the persistent scene when a service needs it, and it
// removes itself when nothing is left to show. While it is there it is the top layer: the back key
// closes what it shows (a sponsor break closed early pays nothing; the consent card keeps the
// advertising general).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/input/layer.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace engine::platform {

class PlatformOverlay : public Component {
public:
    enum class Shown { None, SponsorBreak, Consent, Achievements, Leaderboard };

    static constexpr const char* OBJECT_NAME = "PlatformOverlay";
    // Above everything a scene draws.
    static constexpr int SORTING_ORDER = 30000;
    static constexpr float DEPTH = -98.0f;

    // What the installed desktop services want shown now.
    static Shown Wanted();
    // Creates the overlay when something is wanted and none exists.
    static void Sync();
    static PlatformOverlay* Current();
    // Makes the sprites the cards are drawn with; true once they are there. A sponsor break is
    // ready to show once this has succeeded.
    static bool LoadArt();

    Shown shown() const { return shownNow; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Rebuild(Shown what);
    void BuildSponsorBreak();
    void BuildConsent();
    void BuildAchievements();
    void BuildLeaderboard();
    void FollowCamera();
    void UpdateSponsorBreak();
    // The close button in the top right corner, pressed: `onPress`.
    void AddCloseButton(void (*onPress)());
    // The back key: what the close button (or, on the consent card, the general answer) does.
    void Back();

    Shown shownNow = Shown::None;
    Ref<GameObject> content;
    Ref<GameObject> blocker;
    Ref<GameObject> closeButton;
    Ref<SpriteRenderer> progressFill;
    Ref<Text> secondsLeft;
    std::vector<Subscription> presses;
    Layer layer;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        Ref<PlatformOverlay> current;
    };
    static inline Ref<PlatformOverlay>& current = Context<State>().current;
};

}  // namespace engine::platform
