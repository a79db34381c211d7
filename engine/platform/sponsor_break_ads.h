// SponsorBreakAds: the desktop advertising service. Its "rewarded video" is a sponsor break: a
// full-screen card shown for BREAK_SECONDS of real time with a progress bar and a close button.
// Watched to the end it pays the reward; closed early it completes without it.
//
// Availability (--ads): Ready has a break as soon as the card's art is made, at its first tick,
// and again at the tick after every break: there is nothing to download, so there is nothing to
// wait for. Loading never gets one (requests fail, set-up waits for its time-out); Off has no
// service at all (set-up reports at once, requests fail).
//
// The consent card is a small card asking whether breaks may be chosen for the player; the answer
// is kept in the preferences store under CONSENT_KEY.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/ads_service.h"
#include "engine/platform/deferred_calls.h"

namespace engine::platform {

class SponsorBreakAds : public AdsService {
public:
    enum class Availability { Ready, Loading, Off };
    enum class Consent { Unknown, Personalised, NonPersonalised };

    // How long a break takes to load after start and after the last break: none.
    static constexpr double LOAD_SECONDS = 0.0;
    static constexpr double BREAK_SECONDS = 5.0;
    static constexpr const char* CONSENT_KEY = "AdsConsent";

    explicit SponsorBreakAds(Availability availability = Availability::Ready);

    // "ready", "loading" or "off"; false for anything else.
    static bool ParseAvailability(const std::string& text, Availability& out);

    void Initialize(std::function<void()> onDone, double timeoutSeconds) override;
    bool IsReady() const override;
    void Show(std::function<void(bool rewarded)> onCompleted, std::function<void()> onFailed) override;
    void ReviewConsent() override;
    void Tick(double realDelta) override;

    // What the sponsor break card shows and what its close button does.
    bool IsShowing() const { return showing; }
    double Progress() const;  // 0 to 1 while showing
    double SecondsLeft() const;
    void Close();

    // What the consent card shows and what its two buttons do.
    bool IsConsentCardShown() const { return consentCardShown; }
    void AnswerConsent(bool personalised);
    Consent CurrentConsent() const;

    Availability availability() const { return mode; }

private:
    struct InitWaiter {
        std::function<void()> onDone;
        double secondsLeft;
    };

    void Finish(bool rewarded, bool deferAnswer);

    Availability mode;
    bool loaded = false;
    bool artLoaded = false;
    double loadLeft = LOAD_SECONDS;
    bool showing = false;
    double watched = 0.0;
    std::function<void(bool)> completed;
    bool consentCardShown = false;
    std::vector<InitWaiter> waiters;
    DeferredCalls deferred;
};

}  // namespace engine::platform
