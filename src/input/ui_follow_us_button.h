// UIFollowUsButton: opens one of our social pages or our website by itself. Every release of a
// touch that began on it and did not pan opens the link, wherever the finger was lifted.
#pragma once

#include "engine/core/event.h"
#include "src/input/follow_us.h"
#include "src/input/ui_button_click.h"

class UIFollowUsButton : public UIButtonClick {
public:
    // Set in the scene set-up.
    FollowUs::TypeOfFollow Type = FollowUs::TypeOfFollow::Website;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenLink();

    engine::Subscription released;
};
