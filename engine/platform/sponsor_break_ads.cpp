#include "engine/platform/sponsor_break_ads.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/platform/platform_overlay.h"
#include "engine/resources/preferences.h"

namespace engine::platform {

SponsorBreakAds::SponsorBreakAds(Availability availability) : mode(availability) {}

bool SponsorBreakAds::ParseAvailability(const std::string& text, Availability& out) {
    if (text == "ready") {
        out = Availability::Ready;
    } else if (text == "loading") {
        out = Availability::Loading;
    } else if (text == "off") {
        out = Availability::Off;
    } else {
        return false;
    }
    return true;
}

void SponsorBreakAds::Initialize(std::function<void()> onDone, double timeoutSeconds) {
    if (!onDone) return;
    // Without a service there is nothing to wait for; with a break loaded the set-up is done.
    if (mode == Availability::Off || loaded) {
        deferred.Post(std::move(onDone));
        return;
    }
    waiters.push_back({std::move(onDone), std::max(0.0, timeoutSeconds)});
}

bool SponsorBreakAds::IsReady() const { return mode == Availability::Ready && loaded && !showing; }

void SponsorBreakAds::Show(std::function<void(bool rewarded)> onCompleted, std::function<void()> onFailed) {
    if (!IsReady()) {
        Log::Info(showing ? "ads: a sponsor break is already showing" : "ads: no sponsor break loaded");
        if (onFailed) deferred.Post(std::move(onFailed));
        return;
    }
    showing = true;
    loaded = false;
    watched = 0.0;
    completed = std::move(onCompleted);
    Log::Info("ads: sponsor break started");
}

void SponsorBreakAds::Close() {
    if (!showing) return;
    // The close button is pressed during input dispatch: the answer goes out with the next tick.
    Finish(watched >= BREAK_SECONDS, true);
}

void SponsorBreakAds::Finish(bool rewarded, bool deferAnswer) {
    showing = false;
    loadLeft = LOAD_SECONDS;
    Log::Info(rewarded ? "ads: sponsor break watched to the end" : "ads: sponsor break closed early");
    auto done = std::exchange(completed, nullptr);
    if (!done) return;
    if (deferAnswer) {
        deferred.Post([done, rewarded] { done(rewarded); });
    } else {
        done(rewarded);
    }
}

double SponsorBreakAds::Progress() const { return showing ? std::min(1.0, watched / BREAK_SECONDS) : 0.0; }

double SponsorBreakAds::SecondsLeft() const { return showing ? std::max(0.0, BREAK_SECONDS - watched) : 0.0; }

// Tick runs at the start of a frame, always later than the request it answers, so answers that
// fall due here are given at once.
void SponsorBreakAds::Tick(double realDelta) {
    deferred.RunDue();
    const double dt = std::max(0.0, realDelta);
    if (showing) {
        watched += dt;
        if (watched >= BREAK_SECONDS) Finish(true, false);
    } else if (mode == Availability::Ready && !loaded) {
        if (!artLoaded) artLoaded = PlatformOverlay::LoadArt();
        loadLeft -= dt;
        if (loadLeft <= 0.0 && artLoaded) loaded = true;
    }
    std::vector<std::function<void()>> due;
    for (auto it = waiters.begin(); it != waiters.end();) {
        it->secondsLeft -= dt;
        if (loaded || it->secondsLeft <= 0.0) {
            due.push_back(std::move(it->onDone));
            it = waiters.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& onDone : due) onDone();
}

void SponsorBreakAds::ReviewConsent() {
    if (Preferences::HasKey(CONSENT_KEY)) {
        Preferences::DeleteKey(CONSENT_KEY);
        Preferences::Save();
    }
    consentCardShown = true;
}

void SponsorBreakAds::AnswerConsent(bool personalised) {
    if (!consentCardShown) return;
    consentCardShown = false;
    Preferences::SetString(CONSENT_KEY, personalised ? "personalised" : "non-personalised");
    Preferences::Save();
}

SponsorBreakAds::Consent SponsorBreakAds::CurrentConsent() const {
    const std::string value = Preferences::GetString(CONSENT_KEY);
    if (value == "personalised") return Consent::Personalised;
    if (value == "non-personalised") return Consent::NonPersonalised;
    return Consent::Unknown;
}

}  // namespace engine::platform
