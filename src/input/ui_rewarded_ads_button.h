// UIRewardedAdsButton: a button that asks for a rewarded video; the stage chooser reads which
// reward it is for (RewardKind, set in the scene set-up) when its RewardedAds action arrives.
#pragma once

#include "src/ads/reward_kind.h"
#include "src/input/ui_button_click.h"

class UIRewardedAdsButton : public UIButtonClick {
public:
    ::RewardKind RewardKind = ::RewardKind::Rescue;

protected:
    void Awake() override;
};
