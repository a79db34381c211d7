#include "src/chart/note_object.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/templates.h"
#include "src/chart/drum.h"
#include "src/chart/object_pooler.h"
#include "src/chart/note_lane.h"
#include "src/core/application_state_view.h"

void NoteObject::RegisterTemplate() {
    engine::Templates::Register(TEMPLATE, [](engine::GameObject& root) {
        root.AddComponent<NoteObject>();
        engine::GameObject::Create("Purple", &root)->AddComponent<engine::SpriteRenderer>();
        engine::GameObject* yellow = engine::GameObject::Create("Yellow", &root);
        yellow->AddComponent<engine::SpriteRenderer>();
        yellow->SetActive(false);
        engine::GameObject::Create("ElectricityBoltParticle", &root)->SetActive(false);
    });
}

void NoteObject::Awake() {
    if (engine::GameObject* purple = gameObject()->Find("Purple"))
        purpleBall = purple->GetComponent<engine::SpriteRenderer>();
    if (engine::GameObject* yellow = gameObject()->Find("Yellow"))
        yellowBall = yellow->GetComponent<engine::SpriteRenderer>();
    particle = gameObject()->Find("ElectricityBoltParticle");
    currentSprite = purpleBall;
}

void NoteObject::OnDisable() {
    if (particle) particle->SetActive(false);
    StopAnimations();
}

void NoteObject::StopAnimations() { StopAllRoutines(); }

void NoteObject::Init(std::shared_ptr<Drum> newDrum, NoteLane* drumPad) {
    drum = std::move(newDrum);
    pad = drumPad;
    playSound = false;
    soundFrame = -1;
    engine::GameObject* target = pad ? pad->TargetObject() : nullptr;
    targetPosition = target ? target->transform.position() : transform()->position();
    startPos = targetPosition + glm::vec3(0.0f, startYPosition, 0.0f);
    transform()->SetPosition(startPos);
    if (yellowBall) yellowBall->gameObject()->SetActive(false);
    if (purpleBall) purpleBall->gameObject()->SetActive(true);
    currentSprite = purpleBall;
    StartRoutine(AlphaChange(1.0f, alphachangeCounter));
}

void NoteObject::Move(float time) {
    const float t = std::clamp(time, 0.0f, 1.0f);
    glm::vec3 position = transform()->position();
    position.y = startPos.y + (targetPosition.y - startPos.y) * t;
    transform()->SetPosition(position);
}

void NoteObject::AfterClick() {
    isActive = false;
    pointsRecorded = true;
    if (purpleBall) purpleBall->gameObject()->SetActive(false);
    if (yellowBall) yellowBall->gameObject()->SetActive(true);
    currentSprite = yellowBall;
    if (particle) particle->SetActive(true);
}

bool NoteObject::ResetNote() {
    NoteLane* pad = this->pad.Get();
    // Demo notes play themselves and score nothing.
    if (ApplicationStateView::CurrentPlay()->GameMode() == GameModes::Demo) {
        if (pad) pad->ButtonPressBehavior();
        return false;
    }
    if (!pad) return false;
    if (pad->PlaysItself()) {
        pointsRecorded = true;
        playSound = true;
        pad->ScoreLeavingNote(*this);
    }
    pad->ResetColor();
    if (pointsRecorded) return false;
    return pad->MissLeavingNote(*this);
}

engine::Routine NoteObject::AlphaChange(float destinationAlpha, float time) {
    destColor.a = destinationAlpha;
    float elapsed = 0.0f;
    while (elapsed < time) {
        // Each step starts from the present colour, so the change eases out.
        if (currentSprite) currentSprite->color = engine::Color::Lerp(currentSprite->color, destColor, elapsed / time);
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    if (currentSprite) currentSprite->color = destColor;
}

engine::Routine NoteObject::HideAnimation(float time) {
    destColor.a = 0.0f;
    const glm::vec2 targetScale(1.2f, 1.2f);
    float elapsed = 0.0f;
    while (elapsed < time) {
        const float t = elapsed / time;
        if (currentSprite) currentSprite->color = engine::Color::Lerp(currentSprite->color, destColor, t);
        glm::vec3& scale = transform()->localScale;
        scale.x += (targetScale.x - scale.x) * t;
        scale.y += (targetScale.y - scale.y) * t;
        elapsed += engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
    if (currentSprite) currentSprite->color = destColor;
    transform()->localScale.x = targetScale.x;
    transform()->localScale.y = targetScale.y;
    AfterHide();
}

void NoteObject::AfterHide() {
    isActive = true;
    pointsRecorded = false;
    if (purpleBall) purpleBall->color = newColor;
    if (yellowBall) yellowBall->color = engine::Color::WHITE;
    transform()->SetAsFirstSibling();
    transform()->localScale.x = 1.0f;
    transform()->localScale.y = 1.0f;
    isHide = false;
    if (drum && drum->isLastNote) OnLastNote.Invoke();
    if (ObjectPooler* pool = ObjectPooler::Pooler.Get()) pool->Recycle(gameObject());
}
