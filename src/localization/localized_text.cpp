// LocalizedText: the lookup when created.
#include "src/localization/localized_text.h"

#include "engine/core/game_object.h"
#include "src/localization/localization_manager.h"

engine::Text* LocalizedText::GetText() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
    return text.Get();
}

void LocalizedText::Awake() { ReloadResources(); }

void LocalizedText::ReloadResources() {
    engine::Text* label = GetText();
    if (!label || resourceId.empty()) return;
    if (auto localized = LocalizationManager::Instance().GetStringFromResources(resourceId)) label->text = *localized;
}
