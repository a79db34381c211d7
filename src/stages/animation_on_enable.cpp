#include "src/stages/animation_on_enable.h"

#include "engine/core/game_object.h"
#include "engine/ui/animation.h"

void AnimationOnEnable::OnEnable() {
    if (auto* animation = gameObject()->GetComponent<engine::Animation>()) animation->Play();
}
