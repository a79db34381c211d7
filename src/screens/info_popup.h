// InfoPopup: the popup of the level scenes and the scores scene that shows a short text (INFO),
// the demo note (DEMO) or the rescue offer (RESCUE), one part at a time. It sits in front of every
// other popup (depth -90). Its close buttons: CloseInfoPopup closes it; CloseRescue closes it and
// ends the stage with the end-of-stage popup (the rescue was declined).
// Parts under "FullScreenPopup": "Back/Canvas/InfoPart" (a text and a close button),
// "Back/Canvas/DemoPart", "Back/Canvas/RescuePart" (watch and close buttons).
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/text.h"
#include "src/screens/popup_base.h"

class UIBaseButton;
struct EventArgs;

class InfoPopup : public PopupBase {
public:
    enum class VisiblePart { INFO = 0, DEMO = 1, RESCUE = 2 };

    static constexpr float DEPTH = -90.0f;

    // Switches the popup to one of its three faces; only the INFO face shows `text`. Opening the
    // popup is left to the caller (Show()).
    void SetInfo(VisiblePart visiblePart, const std::string& text);

    engine::Transform* infoPart();
    engine::Text* infoText();
    engine::Transform* demoPart();
    engine::Transform* rescuePart();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);
    engine::Transform* Part(engine::Ref<engine::GameObject>& cache, const char* path);

    engine::Ref<engine::GameObject> infoPartObject;
    engine::Ref<engine::GameObject> demoPartObject;
    engine::Ref<engine::GameObject> rescuePartObject;
    engine::Ref<engine::Text> infoTextLabel;
    engine::Subscription clicks;
};
