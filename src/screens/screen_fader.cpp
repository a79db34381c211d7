// ScreenFader: the icon draw and the fade to black.
#include "src/screens/screen_fader.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using engine::Log;

// Gives null when "icons" is missing or has no children, so the draw never runs on an empty range.
engine::SpriteRenderer* ScreenFader::GetRandomIcon() {
    engine::GameObject* icons = gameObject()->Find("icons");
    if (!icons || icons->children().empty()) return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(icons->children().size()));
    return icons->GetChild(index)->GetComponent<engine::SpriteRenderer>();
}

// Both sprites start fully transparent, so nothing shows until Fade paints them. The icon is drawn
// here once; each later Show reuses it.
void ScreenFader::Awake() {
    engine::GameObject* fader = gameObject()->Find("fader");
    sprites[0] = fader ? fader->GetComponent<engine::SpriteRenderer>() : nullptr;
    sprites[1] = GetRandomIcon();
    if (!sprites[0]) Log::Error(Log::Cat("screen fader '", gameObject()->name, "' has no \"fader\" sprite"));
    if (!sprites[1]) Log::Warning(Log::Cat("screen fader '", gameObject()->name, "' has no icon to show"));
    for (auto& sprite : sprites) {
        if (sprite) sprite->color = clearColor;
    }
}

// The speed is stored before the routine starts because Fade reads it from the field.
void ScreenFader::Show(float fadeSpeed) {
    speed = fadeSpeed;
    if (sprites[1]) sprites[1]->gameObject()->SetActive(true);
    StartRoutine(Fade());
}

// At t = 0.5 the fader is black at half alpha, and the icon is half grey at half alpha.
void ScreenFader::Paint(float t) {
    if (sprites[0]) sprites[0]->color = engine::Color::Lerp(clearColor, blackColor, t);
    if (sprites[1]) sprites[1]->color = engine::Color::Lerp(clearColor, whiteColor, t);
}

engine::Routine ScreenFader::Fade() {
    // A speed of zero or less means "at once" rather than a division by zero or a fade that
    // runs backwards for ever.
    float t = speed > 0.0f ? 0.0f : 1.0f;
    // With speed 2 and frames of 0.5 s, this paints t = 0, 0.25, 0.5 and 0.75, then leaves at 1.
    while (t < 1.0f) {
        Paint(t);
        t += engine::Time::deltaTime / speed;
        co_await engine::NextFrame{};
    }
    // The loop ends without painting its last t, so full cover is set here; with a speed of zero
    // this is the only paint.
    Paint(1.0f);
}
