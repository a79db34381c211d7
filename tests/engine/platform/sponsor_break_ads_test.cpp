// The desktop advertising service: availability, set-up time-out, the sponsor break's outcomes
// and the consent card.
#include <gtest/gtest.h>

#include "engine/platform/sponsor_break_ads.h"
#include "engine/resources/preferences.h"
#include "tests/support/engine_test.h"

using engine::Preferences;
using engine::platform::SponsorBreakAds;
using Availability = SponsorBreakAds::Availability;

namespace {

// One frame at 60 a second. Times measured by ticking are compared with a tolerance of two such
// steps.
constexpr double STEP = 1.0 / 60.0;

// Drives the service by hand: time passes for it only through Tick, so a test covers seconds of
// waiting at once. Preferences are loaded from the test's own folder, which is where the consent
// answers go.
class SponsorBreakAdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Preferences::Load(dataDir);
    }
    // Ticks frame by frame; returns the seconds ticked when `done` first held, or -1.
    static double TickUntil(SponsorBreakAds& ads, const std::function<bool()>& done, double limit = 20.0) {
        double t = 0.0;
        while (t < limit) {
            // The tick comes before the check, so the earliest time returned is one STEP and -1
            // cannot be mistaken for a result.
            ads.Tick(STEP);
            t += STEP;
            if (done()) return t;
        }
        return -1.0;
    }
    static void TickFor(SponsorBreakAds& ads, double seconds) {
        // The margin absorbs rounding in the repeated additions. For one second, sixty steps can
        // sum to slightly under 1.0, and without the margin a 61st tick would follow.
        for (double t = 0.0; t < seconds - 1e-9; t += STEP) ads.Tick(STEP);
    }

    // Counters, not flags, so that an answer given twice shows up as a total of 2. The rewarded
    // field means something only once completed is above zero.
    struct Outcome {
        int completed = 0;
        int failed = 0;
        bool rewarded = false;
        int total() const { return completed + failed; }
    };
    // Both callbacks hold a reference to the outcome, so it has to stay alive through the last
    // tick that may still answer the request.
    static void Request(SponsorBreakAds& ads, Outcome& outcome) {
        ads.Show(
            [&outcome](bool rewarded) {
                ++outcome.completed;
                outcome.rewarded = rewarded;
            },
            [&outcome] { ++outcome.failed; });
    }
};

TEST_F(SponsorBreakAdsTest, SetUpReportsWhenReadyOrAtItsTimeOut) {
    struct Case {
        Availability availability;
        double timeout;
        double expectedAt;  // seconds of ticks until onDone
    };
    // Set-up reports at whichever comes first, a loaded break or the time-out. With Loading no
    // break arrives, so the full 5 seconds pass; with Off there is nothing to wait for and the
    // first tick reports.
    const Case cases[] = {
        {Availability::Ready, 5.0, SponsorBreakAds::LOAD_SECONDS},
        {Availability::Ready, 0.0, STEP},  // a break is there at the first tick, before any time-out
        {Availability::Loading, 5.0, 5.0},
        {Availability::Off, 5.0, STEP},
    };
    for (const Case& c : cases) {
        SponsorBreakAds ads(c.availability);
        int calls = 0;
        ads.Initialize([&] { ++calls; }, c.timeout);
        EXPECT_EQ(calls, 0) << "never inside the request";
        const double at = TickUntil(ads, [&] { return calls > 0; });
        EXPECT_NEAR(at, c.expectedAt, 2 * STEP) << static_cast<int>(c.availability) << " " << c.timeout;
        // Ten more seconds run well past the longest time-out in the table, so a second report
        // from a late load or a late time-out would be counted.
        TickFor(ads, 10.0);
        EXPECT_EQ(calls, 1);
        // Readiness follows the availability and not the report: in the zero time-out row the
        // break is there as well.
        EXPECT_EQ(ads.IsReady(), c.availability == Availability::Ready);
    }
}

// The failure is reported from Tick and not from inside Show, so a caller can finish its own work
// before the callback runs. The three availabilities behave alike because none has a break at the
// start.
TEST_F(SponsorBreakAdsTest, WithoutABreakLoadedARequestFailsInTheNextFrame) {
    for (Availability availability : {Availability::Ready, Availability::Loading, Availability::Off}) {
        SponsorBreakAds ads(availability);
        Outcome outcome;
        Request(ads, outcome);  // Ready: nothing loaded yet at start
        EXPECT_EQ(outcome.total(), 0);
        ads.Tick(STEP);
        EXPECT_EQ(outcome.failed, 1);
        EXPECT_FALSE(ads.IsShowing());
        // A further second shows that the failed request is not answered again.
        TickFor(ads, 1.0);
        EXPECT_EQ(outcome.total(), 1);
    }
}

TEST_F(SponsorBreakAdsTest, ABreakWatchedToTheEndPaysAndTheNextOneLoadsLater) {
    SponsorBreakAds ads;
    // One step beyond the load time, so that rounding in the summed ticks cannot leave the break
    // just short of loaded.
    TickFor(ads, SponsorBreakAds::LOAD_SECONDS + STEP);
    ASSERT_TRUE(ads.IsReady());
    Outcome outcome;
    Request(ads, outcome);
    EXPECT_TRUE(ads.IsShowing());
    // The break is used up as soon as it starts, not when it ends.
    EXPECT_FALSE(ads.IsReady());
    // Half of a five-second break: progress reads 0.5 now and about 2.5 seconds remain until the
    // answer.
    TickFor(ads, 2.5);
    EXPECT_NEAR(ads.Progress(), 0.5, 0.01);
    EXPECT_EQ(outcome.total(), 0);
    const double rest = TickUntil(ads, [&] { return outcome.total() > 0; });
    EXPECT_NEAR(rest, 2.5, 2 * STEP);
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_TRUE(outcome.rewarded);
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_FALSE(ads.IsReady());
    // Loading the next break takes the full load time again, counted from the end of this one. The
    // total staying at 1 shows that the new break does not answer the old request.
    TickFor(ads, SponsorBreakAds::LOAD_SECONDS + STEP);
    EXPECT_TRUE(ads.IsReady());
    EXPECT_EQ(outcome.total(), 1);
}

TEST_F(SponsorBreakAdsTest, ABreakClosedEarlyCompletesWithoutTheReward) {
    SponsorBreakAds ads;
    TickFor(ads, SponsorBreakAds::LOAD_SECONDS + STEP);
    Outcome outcome;
    Request(ads, outcome);
    TickFor(ads, 1.0);
    // Closing hides the break at once but leaves the answer to the next tick. It arrives as
    // completed without a reward, not as failed.
    ads.Close();
    EXPECT_FALSE(ads.IsShowing());
    EXPECT_EQ(outcome.total(), 0) << "the answer waits for the next frame";
    ads.Tick(STEP);
    EXPECT_EQ(outcome.completed, 1);
    EXPECT_FALSE(outcome.rewarded);
    // Long enough for the break to have reached its natural end, so a closed break that went on
    // running would answer a second time.
    TickFor(ads, 10.0);
    EXPECT_EQ(outcome.total(), 1);
    ads.Close();  // nothing showing: nothing happens
    ads.Tick(STEP);
    EXPECT_EQ(outcome.total(), 1);
}

TEST_F(SponsorBreakAdsTest, ASecondRequestDuringABreakFailsAndLeavesTheFirstRunning) {
    SponsorBreakAds ads;
    TickFor(ads, SponsorBreakAds::LOAD_SECONDS + STEP);
    Outcome first;
    Outcome second;
    Request(ads, first);
    // Made in the same frame as the first request, while its break is already showing.
    Request(ads, second);
    ads.Tick(STEP);
    EXPECT_EQ(second.failed, 1);
    EXPECT_TRUE(ads.IsShowing());
    // Together with the tick above this is one step more than the break's length, enough to finish
    // it despite rounding.
    TickFor(ads, SponsorBreakAds::BREAK_SECONDS);
    EXPECT_EQ(first.completed, 1);
    EXPECT_TRUE(first.rewarded);
}

TEST_F(SponsorBreakAdsTest, ReviewingConsentForgetsTheAnswerAndKeepsTheNewOne) {
    SponsorBreakAds ads;
    EXPECT_EQ(ads.CurrentConsent(), SponsorBreakAds::Consent::Unknown);
    ads.AnswerConsent(true);  // no card shown: ignored
    EXPECT_EQ(ads.CurrentConsent(), SponsorBreakAds::Consent::Unknown);

    ads.ReviewConsent();
    EXPECT_TRUE(ads.IsConsentCardShown());
    ads.AnswerConsent(true);
    EXPECT_FALSE(ads.IsConsentCardShown());
    EXPECT_EQ(ads.CurrentConsent(), SponsorBreakAds::Consent::Personalised);

    // The old answer is dropped when the card opens, not when it is answered, so the state is
    // Unknown for as long as the card is up.
    ads.ReviewConsent();
    EXPECT_EQ(ads.CurrentConsent(), SponsorBreakAds::Consent::Unknown);
    ads.AnswerConsent(false);
    Preferences::Load(dataDir);  // the answer was flushed to disk
    EXPECT_EQ(ads.CurrentConsent(), SponsorBreakAds::Consent::NonPersonalised);
}

TEST_F(SponsorBreakAdsTest, ParsesTheAvailabilityOption) {
    // Starts at a value other than the expected one, so the first parse has to write it.
    Availability a = Availability::Off;
    EXPECT_TRUE(SponsorBreakAds::ParseAvailability("loading", a));
    EXPECT_EQ(a, Availability::Loading);
    // Matching is case-sensitive, and a refused word leaves the output variable as it was.
    EXPECT_FALSE(SponsorBreakAds::ParseAvailability("Ready", a));
    EXPECT_EQ(a, Availability::Loading);
}

}  // namespace
