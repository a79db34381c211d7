// StoreNotice: a banner across the top of the view that tells the player, once per run, that
// progress is not being saved (the data folder is read-only or full, or another copy of the game
// owns it). It takes no touches and goes away by itself after a few seconds of real time.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

namespace engine::platform {

class StoreNotice : public Component {
public:
    static constexpr const char* OBJECT_NAME = "StoreNotice";
    static constexpr double SHOWN_SECONDS = 6.0;
    // Above the scenes, below the platform overlay's full-screen cards.
    static constexpr int SORTING_ORDER = 29000;

    // Called once per frame: shows the preferences store's notice when it has one.
    static void Sync();
    static StoreNotice* Current();

    const std::string& message() const { return message_; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Build(std::string message);
    void FollowCamera();

    std::string message_;
    double shownFor = 0.0;
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        Ref<StoreNotice> current;
    };
    static inline Ref<StoreNotice>& current = Context<State>().current;
};

}  // namespace engine::platform
