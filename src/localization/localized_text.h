// LocalizedText: put beside a Text so its content comes from the string id `resourceId`. When
// created it replaces the text by the id's string; the text the scene gave it stays when the
// table lacks the id, and an empty id leaves the text alone. Set the id before the component is
// created (inside the scene's batch), or call ReloadResources after setting it.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/render/text.h"
#include "src/localization/localized_resource.h"

class LocalizedText : public LocalizedResource {
public:
    std::string resourceId;
    // The editor's choice index in the original tooling; not read while the game runs.
    int inspectorPopUpId = 0;

    // The Text on the same object, looked up on first use.
    engine::Text* GetText();
    void ReloadResources() override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::Text> text;
};
