#include "src/ads/rewarded_ads.h"

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/platform/platform_services.h"

using engine::platform::PlatformServices;

bool RewardedAds::isRewardedAdReady() { return PlatformServices::Ads().IsReady(); }

void RewardedAds::ShowRewardedAd(RewardKind rewardKind) {
    currentRewardKind = rewardKind;
    // The answer comes in a later frame; the scene holding this component may be gone by then.
    engine::Ref<RewardedAds> self(this);
    PlatformServices::Ads().Show(
        [self](bool rewarded) {
            if (self) self->HandleShowResult(rewarded);
        },
        [self] {
            if (self) self->HandleShowResult(false);
        });
}

void RewardedAds::HandleShowResult(bool result) {
    if (result) {
        GiveReward(currentRewardKind);
        return;
    }
    engine::Log::Error("The ad failed to be shown.");
    if (currentRewardKind == RewardKind::Rescue) OnRescueAdFailed.Invoke();
}

void RewardedAds::GiveReward(RewardKind rewardKind) {
    switch (rewardKind) {
        case RewardKind::Rescue: OnRescueAdShowed.Invoke(); return;
        case RewardKind::Bonuses: OnBonusAdShowed.Invoke(); return;
    }
    engine::Log::Error(engine::Log::Cat("GiveReward: rewardKind out of range (", static_cast<int>(rewardKind), ")"));
}
