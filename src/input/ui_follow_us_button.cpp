// UIFollowUsButton: the link opened on release.
#include "src/input/ui_follow_us_button.h"

#include "engine/platform/link_service.h"

void UIFollowUsButton::OnEnable() {
    UIButtonClick::OnEnable();
    // Subscribed after the base's release handler, so it runs after the click rule has run.
    if (releaseGesture) released = releaseGesture->Released.Subscribe([this](engine::ReleaseGesture*) { OpenLink(); });
}

void UIFollowUsButton::OnDisable() {
    UIButtonClick::OnDisable();
    released.Reset();
}

void UIFollowUsButton::OpenLink() {
    if (wasPanned) return;
    engine::platform::LinkService::Open(FollowUs::FollowUsToString(Type));
}
