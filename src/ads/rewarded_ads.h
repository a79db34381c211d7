// RewardedAds: asks the advertising service for a rewarded video for one reward and turns the
// outcome into one of three events: a bonus video watched to the end, a rescue video watched to
// the end, or a rescue video that did not pay out. An unpaid bonus video raises nothing, so the
// bonus is simply still on offer. One request at a time.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_context.h"
#include "engine/core/event.h"
#include "src/ads/reward_kind.h"

class RewardedAds : public engine::Component {
public:
    using RewardedAdsEvent = engine::Event<>;

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        RewardedAdsEvent OnBonusAdShowed;
        RewardedAdsEvent OnRescueAdShowed;
        RewardedAdsEvent OnRescueAdFailed;
    };
    static inline RewardedAdsEvent& OnBonusAdShowed = engine::Context<State>().OnBonusAdShowed;
    static inline RewardedAdsEvent& OnRescueAdShowed = engine::Context<State>().OnRescueAdShowed;
    static inline RewardedAdsEvent& OnRescueAdFailed = engine::Context<State>().OnRescueAdFailed;

    RewardKind currentRewardKind = RewardKind::Rescue;

    // Whether the advertising service has a rewarded video loaded now.
    static bool isRewardedAdReady();

    void ShowRewardedAd(RewardKind rewardKind);
    void HandleShowResult(bool result);
    void GiveReward(RewardKind rewardKind);
};
