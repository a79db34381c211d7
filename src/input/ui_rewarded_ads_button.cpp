// UIRewardedAdsButton: sets its own action.
#include "src/input/ui_rewarded_ads_button.h"

void UIRewardedAdsButton::Awake() {
    UIButtonClick::Awake();
    buttonClickAction = GUIModel::GuiActions::RewardedAds;
}
