// LocalizedSpriteRenderer: put beside a SpriteRenderer whose picture carries words, so the
// language's version is shown: the sprite `spriteName` of the atlas folder `atlasName`. The
// scene's own sprite stays when the atlas or the sprite is missing, or when nothing is shown.
#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"
#include "src/localization/localized_resource.h"

class LocalizedSpriteRenderer : public LocalizedResource {
public:
    std::string atlasName;
    std::string spriteName;
    std::shared_ptr<engine::Sprite> currentSpriteAssigned;

    engine::SpriteRenderer* Renderer();
    void ReloadResources() override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
};
