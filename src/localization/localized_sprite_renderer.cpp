// LocalizedSpriteRenderer: the lookup when created.
#include "src/localization/localized_sprite_renderer.h"

#include "engine/core/game_object.h"
#include "src/localization/localization_manager.h"

engine::SpriteRenderer* LocalizedSpriteRenderer::Renderer() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    return spriteRenderer.Get();
}

void LocalizedSpriteRenderer::Awake() { ReloadResources(); }

void LocalizedSpriteRenderer::ReloadResources() {
    engine::SpriteRenderer* renderer = Renderer();
    if (!renderer) return;
    currentSpriteAssigned = renderer->sprite;
    if (!currentSpriteAssigned) return;
    if (auto localized = LocalizationManager::Instance().GetSpriteFromResources(*this)) {
        renderer->sprite = localized;
        currentSpriteAssigned = localized;
    }
}
