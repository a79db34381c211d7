// AdsService: the advertising service the game asks for rewarded videos. Every answer comes on
// the main thread in a later frame, exactly one per request.
#pragma once

#include <functional>

namespace engine::platform {

class AdsService {
public:
    virtual ~AdsService() = default;

    // Start-up set-up: onDone is called once, when the service is ready to serve or after
    // timeoutSeconds of real time, whichever comes first.
    virtual void Initialize(std::function<void()> onDone, double timeoutSeconds) = 0;
    // Whether a rewarded video is loaded and can be shown now.
    virtual bool IsReady() const = 0;
    // Shows a rewarded video. Exactly one callback follows: onCompleted(rewarded) after the video
    // was shown (rewarded when it was watched to the end), or onFailed when nothing could be shown.
    virtual void Show(std::function<void(bool rewarded)> onCompleted, std::function<void()> onFailed) = 0;
    // Forgets the player's advertising choice and asks for consent again.
    virtual void ReviewConsent() = 0;

    // Advances the service by one frame of real time (called at the start of every frame).
    virtual void Tick(double realDelta) = 0;
};

}  // namespace engine::platform
