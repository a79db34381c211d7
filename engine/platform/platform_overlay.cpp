#include "engine/platform/platform_overlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/app_identity.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/press_gesture.h"
#include "engine/platform/local_profile_services.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/sponsor_break_ads.h"
#include "engine/render/camera.h"
#include "engine/render/rect_transform.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"

namespace engine::platform {

namespace {

// The look: the game's neon club colours.
const Color BACKDROP = Color::FromHex(0x0c0a16);
const Color CARD = Color::FromHex(0x1b1630);
const Color TRACK = Color::FromHex(0x2a2540);
const Color MAGENTA = Color::FromHex(0xff2d95);
const Color CYAN = Color::FromHex(0x21d4fd);
const Color DIM = Color::FromHex(0x8a84a3);

// The content is laid out for a 16:9 view (17.8 x 10 units) and shrunk to fit a narrower one.
constexpr float LAYOUT_HALF_WIDTH = 8.6f;

std::shared_ptr<Sprite> SquareSprite() {
    static const std::shared_ptr<Sprite> square =
        Sprite::FromSvgText("overlay-square",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                            "<rect width='100' height='100' fill='white'/></svg>");
    return square;
}

std::shared_ptr<Sprite> DiscSprite() {
    static const std::shared_ptr<Sprite> disc =
        Sprite::FromSvgText("overlay-disc",
                            "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>"
                            "<circle cx='50' cy='50' r='48' fill='white'/></svg>");
    return disc;
}

GameObject* Child(GameObject* parent, const char* name, glm::vec2 at, float z = 0.0f) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform.localPosition = {at.x, at.y, z};
    return object;
}

SpriteRenderer* Box(GameObject* parent, const char* name, glm::vec2 at, glm::vec2 size, Color color, int order,
                    bool round = false) {
    GameObject* object = Child(parent, name, at);
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->sprite = round ? DiscSprite() : SquareSprite();
    renderer->size = size;
    renderer->color = color;
    renderer->sortingOrder = order;
    return renderer;
}

Text* Label(GameObject* parent, const char* name, const std::string& text, glm::vec2 at, float size, Color color,
            int order, TextAnchor alignment = TextAnchor::MiddleCenter, float wrapWidth = 0.0f) {
    GameObject* object = Child(parent, name, at);
    if (wrapWidth > 0.0f) object->AddComponent<RectTransform>()->size = {wrapWidth, size * 4.0f};
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->sortingOrder = order;
    return label;
}

// A touch area over `object` whose press runs `onPress`.
Subscription Pressable(GameObject* object, glm::vec2 size, std::function<void()> onPress) {
    object->AddComponent<BoxCollider2D>()->size = size;
    auto* press = object->AddComponent<PressGesture>();
    return press->Pressed.Subscribe([onPress = std::move(onPress)](PressGesture*) {
        if (onPress) onPress();
    });
}

SponsorBreakAds* Ads() { return PlatformServices::AdsAs<SponsorBreakAds>(); }
LocalProfileServices* Profile() { return PlatformServices::GamesAs<LocalProfileServices>(); }

glm::vec2 ViewHalfSize() {
    const CameraView view = Camera::MainView();
    return {view.orthographicSize * view.aspect(), view.orthographicSize};
}

}  // namespace

PlatformOverlay::Shown PlatformOverlay::Wanted() {
    if (const SponsorBreakAds* ads = Ads()) {
        if (ads->IsShowing()) return Shown::SponsorBreak;
        if (ads->IsConsentCardShown()) return Shown::Consent;
    }
    if (const LocalProfileServices* profile = Profile()) {
        switch (profile->OpenScreen()) {
            case LocalProfileServices::Screen::Achievements: return Shown::Achievements;
            case LocalProfileServices::Screen::Leaderboard: return Shown::Leaderboard;
            case LocalProfileServices::Screen::None: break;
        }
    }
    return Shown::None;
}

PlatformOverlay* PlatformOverlay::Current() { return current.Get(); }

bool PlatformOverlay::LoadArt() { return SquareSprite() != nullptr && DiscSprite() != nullptr; }

void PlatformOverlay::Sync() {
    if (current || Wanted() == Shown::None) return;
    GameObject* root = GameObject::Create(OBJECT_NAME);
    DontDestroyOnLoad(root);
    root->AddComponent<PlatformOverlay>();
}

void PlatformOverlay::Awake() {
    current = this;
    layer.Open(gameObject(), LayerKind::Overlay);
    FollowCamera();
    Rebuild(Wanted());
}

void PlatformOverlay::OnDestroy() {
    layer.Close();
    presses.clear();
    if (current.Get() == this) current = nullptr;
}

void PlatformOverlay::LateUpdate() {
    const Shown wanted = Wanted();
    if (wanted != shownNow) Rebuild(wanted);
    if (shownNow == Shown::None) return;
    if (layer.BackPressed()) {
        Back();
        return;
    }
    FollowCamera();
    if (shownNow == Shown::SponsorBreak) UpdateSponsorBreak();
}

void PlatformOverlay::Back() {
    switch (shownNow) {
        case Shown::SponsorBreak:
            if (SponsorBreakAds* ads = Ads()) ads->Close();
            break;
        case Shown::Consent:
            if (SponsorBreakAds* ads = Ads()) ads->AnswerConsent(false);
            break;
        case Shown::Achievements:
        case Shown::Leaderboard:
            if (LocalProfileServices* p = Profile()) p->CloseScreen();
            break;
        case Shown::None: break;
    }
}

// The overlay stands just in front of the camera wherever it looks, and fills its view.
void PlatformOverlay::FollowCamera() {
    const CameraView view = Camera::MainView();
    gameObject()->transform.localPosition = {view.center.x, view.center.y, DEPTH};
    const glm::vec2 half = ViewHalfSize();
    if (GameObject* c = content.Get()) {
        const float fit = std::min(1.0f, half.x / LAYOUT_HALF_WIDTH);
        c->transform.localScale = {fit, fit, 1.0f};
    }
    if (GameObject* b = blocker.Get()) {
        b->GetComponent<SpriteRenderer>()->size = half * 2.0f;
        b->GetComponent<BoxCollider2D>()->size = half * 2.0f;
    }
    if (GameObject* close = closeButton.Get()) {
        close->transform.localPosition = {half.x - 0.7f, half.y - 0.7f, -0.1f};
    }
}

void PlatformOverlay::Rebuild(Shown what) {
    presses.clear();
    // Hidden at once, freed at the end of the frame.
    for (GameObject* old : {content.Get(), blocker.Get(), closeButton.Get()}) {
        if (!old) continue;
        old->SetActive(false);
        Destroy(old);
    }
    content = nullptr;
    blocker = nullptr;
    closeButton = nullptr;
    progressFill = nullptr;
    secondsLeft = nullptr;
    shownNow = what;
    if (what == Shown::None) {
        layer.Close();
        Destroy(gameObject());
        return;
    }
    // The blocker takes every touch that reaches no button of the overlay.
    const float alpha = what == Shown::Consent ? 0.7f : 0.96f;
    SpriteRenderer* back =
        Box(gameObject(), "Blocker", {0, 0}, ViewHalfSize() * 2.0f, BACKDROP.WithAlpha(alpha), SORTING_ORDER);
    blocker = back->gameObject();
    presses.push_back(Pressable(back->gameObject(), ViewHalfSize() * 2.0f, nullptr));
    content = Child(gameObject(), "Content", {0, 0}, -0.05f);
    switch (what) {
        case Shown::SponsorBreak: BuildSponsorBreak(); break;
        case Shown::Consent: BuildConsent(); break;
        case Shown::Achievements: BuildAchievements(); break;
        case Shown::Leaderboard: BuildLeaderboard(); break;
        case Shown::None: break;
    }
    FollowCamera();
}

void PlatformOverlay::AddCloseButton(void (*onPress)()) {
    SpriteRenderer* disc = Box(gameObject(), "Close", {0, 0}, {0.9f, 0.9f}, MAGENTA, SORTING_ORDER + 3, true);
    Label(disc->gameObject(), "X", "X", {0, 0}, 0.45f, Color::WHITE, SORTING_ORDER + 4);
    closeButton = disc->gameObject();
    presses.push_back(Pressable(disc->gameObject(), {0.9f, 0.9f}, onPress));
}

// ---- the sponsor break ---------------------------------------------------------------------

void PlatformOverlay::BuildSponsorBreak() {
    GameObject* c = content.Get();
    const int o = SORTING_ORDER + 1;
    Label(c, "Title", "SPONSOR BREAK", {0, 2.6f}, 0.8f, CYAN, o);
    Label(c, "Message",
          "This short break keeps " + AppIdentity::Current().name + " free.\nWatch it to the end to earn your reward.",
          {0, 0.9f},
          0.38f, Color::WHITE, o, TextAnchor::MiddleCenter, 12.0f);
    Box(c, "Track", {0, -1.0f}, {9.0f, 0.32f}, TRACK, o);
    progressFill = Box(c, "Fill", {-4.5f, -1.0f}, {0.0f, 0.32f}, MAGENTA, o + 1);
    secondsLeft = Label(c, "SecondsLeft", "", {0, -1.8f}, 0.34f, DIM, o);
    AddCloseButton([] {
        if (SponsorBreakAds* ads = Ads()) ads->Close();
    });
    UpdateSponsorBreak();
}

void PlatformOverlay::UpdateSponsorBreak() {
    const SponsorBreakAds* ads = Ads();
    if (!ads) return;
    const float progress = static_cast<float>(ads->Progress());
    if (SpriteRenderer* fill = progressFill.Get()) {
        // The bar grows from the track's left end.
        fill->size.x = 9.0f * progress;
        fill->transform()->localPosition.x = -4.5f + 4.5f * progress;
        fill->SetEnabled(progress > 0.0f);
    }
    if (Text* label = secondsLeft.Get()) {
        const int seconds = static_cast<int>(std::ceil(ads->SecondsLeft()));
        label->text =
            seconds > 0 ? "Reward in " + std::to_string(seconds) + " s   (closing now skips it)" : "Reward earned";
    }
}

// ---- the consent card ----------------------------------------------------------------------

void PlatformOverlay::BuildConsent() {
    GameObject* c = content.Get();
    const int o = SORTING_ORDER + 1;
    Box(c, "Card", {0, 0}, {9.0f, 4.6f}, CARD, o);
    Label(c, "Title", "Sponsor breaks and your privacy", {0, 1.55f}, 0.42f, CYAN, o + 1);
    Label(c, "Question",
          "May the sponsor breaks be chosen from how you play? You can change your answer in the settings.", {0, 0.45f},
          0.28f, Color::WHITE, o + 1, TextAnchor::MiddleCenter, 8.0f);
    struct Answer {
        const char* name;
        const char* text;
        float x;
        Color color;
        bool personalised;
    };
    for (const Answer& a : {Answer{"Personalise", "Personalise", -2.1f, MAGENTA, true},
                            Answer{"KeepGeneral", "Keep them general", 2.1f, CYAN.WithAlpha(0.85f), false}}) {
        SpriteRenderer* button = Box(c, a.name, {a.x, -1.35f}, {3.8f, 0.85f}, a.color, o + 1);
        Label(button->gameObject(), "Label", a.text, {0, 0}, 0.3f, BACKDROP, o + 2);
        const bool personalised = a.personalised;
        presses.push_back(Pressable(button->gameObject(), {3.8f, 0.85f}, [personalised] {
            if (SponsorBreakAds* ads = Ads()) ads->AnswerConsent(personalised);
        }));
    }
}

// ---- the game services' screens ------------------------------------------------------------

void PlatformOverlay::BuildAchievements() {
    const LocalProfileServices* profile = Profile();
    if (!profile) return;
    GameObject* c = content.Get();
    const int o = SORTING_ORDER + 1;
    const auto rows = profile->AchievementRows();
    const auto unlocked = std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.unlocked; });
    Label(c, "Title", "ACHIEVEMENTS", {0, 4.3f}, 0.6f, CYAN, o);
    Label(c, "Count", std::to_string(unlocked) + " of " + std::to_string(rows.size()) + " unlocked", {0, 3.65f}, 0.3f,
          DIM, o);
    // Two columns, the first one a row longer.
    const size_t perColumn = (rows.size() + 1) / 2;
    constexpr float ROW = 0.62f;
    for (size_t i = 0; i < rows.size(); ++i) {
        const float x = i < perColumn ? -8.0f : 0.4f;
        const float y = 3.0f - ROW * static_cast<float>(i < perColumn ? i : i - perColumn);
        const auto& row = rows[i];
        GameObject* line = Child(c, "Row", {x, y});
        Box(line, "Mark", {0.2f, 0}, {0.34f, 0.34f}, row.unlocked ? MAGENTA : TRACK, o, true);
        Label(line, "Name", row.title + (row.unlocked ? "" : "  (locked)"), {0.55f, 0.1f}, 0.26f,
              row.unlocked ? Color::WHITE : DIM, o, TextAnchor::MiddleLeft);
        Label(line, "Description", row.description, {0.55f, -0.16f}, 0.18f, DIM, o, TextAnchor::MiddleLeft);
    }
    AddCloseButton([] {
        if (LocalProfileServices* p = Profile()) p->CloseScreen();
    });
}

void PlatformOverlay::BuildLeaderboard() {
    const LocalProfileServices* profile = Profile();
    if (!profile) return;
    GameObject* c = content.Get();
    const int o = SORTING_ORDER + 1;
    Label(c, "Title", "LEADERBOARD", {0, 4.3f}, 0.6f, CYAN, o);
    Label(c, "Subtitle", "Best totals of this profile", {0, 3.65f}, 0.3f, DIM, o);
    const auto scores = profile->LeaderboardRows(profile->OpenLeaderboard());
    if (scores.empty())
        Label(c, "Empty", "No scores posted yet: win a stage while signed in.", {0, 1.5f}, 0.32f, DIM, o);
    for (size_t i = 0; i < scores.size(); ++i) {
        const float y = 2.8f - 0.6f * static_cast<float>(i);
        const Color color = i == 0 ? MAGENTA : Color::WHITE;
        Label(c, "Rank", std::to_string(i + 1) + ".", {-2.5f, y}, 0.34f, color, o, TextAnchor::MiddleLeft);
        Label(c, "Score", std::to_string(scores[i]), {2.5f, y}, 0.34f, color, o, TextAnchor::MiddleRight);
    }
    AddCloseButton([] {
        if (LocalProfileServices* p = Profile()) p->CloseScreen();
    });
}

}  // namespace engine::platform
