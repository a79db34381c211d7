#include "src/input/ui_drum_button.h"

#include <algorithm>

#include "engine/audio/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/collider_2d.h"
#include "engine/input/hit_test.h"
#include "engine/input/input.h"
#include "engine/platform/sound_pool.h"
#include "engine/platform/vibration.h"
#include "src/chart/drum.h"
#include "src/chart/midi_player.h"
#include "src/chart/note_object.h"
#include "src/chart/notes_controller.h"
#include "src/core/constants.h"
#include "src/core/events_log.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/input/drums_gui_manager.h"
#include "src/input/native_player.h"
#include "src/input/pad_key_hint.h"
#include "src/scoring/hit_controller.h"
#include "src/scoring/score_controller.h"

void UIDrumButton::Awake() {
    UIButtonClick::Awake();
    engine::GameObject* target = TargetObject();
    targetBluePart = target ? target->Find("TargetBlue") : nullptr;
    engine::SpriteRenderer* padSprite = Sprite();
    animation = padSprite ? padSprite->gameObject()->GetComponent<engine::Animation>() : nullptr;
    // A finger that slides on a pad is still a tap on it, not the start of a release.
    if (releaseGesture && panGesture) releaseGesture->RequireGestureToFail(panGesture);
    drumGui = GetComponentInParent<DrumsGUIManager>();
    if (!GetComponent<PadKeyHint>()) gameObject()->AddComponent<PadKeyHint>();  // the key's name while the keyboard plays
    GameManager* manager = GameManager::LiveInstance();
    vibrateOn = manager && manager->settings.GetBoolValue(SettingsValuesNames::Vibrations);
    hitController = GetComponentInChildren<HitController>(true);
    if (hitController) {
        // Every pad's judgement shows at the same height.
        const glm::vec3 pad = transform()->position();
        hitController->transform()->SetPosition({pad.x, Constants::GameModel::HIT_TEXT_POSITION, pad.z});
    }
}

engine::GameObject* UIDrumButton::TargetObject() {
    if (!targetObject) targetObject = gameObject()->Find("TargetObject");
    return targetObject.Get();
}

engine::SpriteRenderer* UIDrumButton::Sprite() {
    if (!sprite) sprite = gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    return sprite.Get();
}

::NativePlayer* UIDrumButton::NativePlayer() {
    if (nativePlayer) return nativePlayer.Get();
    GameManager* manager = GameManager::Instance();
    nativePlayer = manager ? manager->GetComponent<::NativePlayer>() : nullptr;
    return nativePlayer.Get();
}

void UIDrumButton::Init(const std::string& songName, int padId) {
    if (::NativePlayer* player = NativePlayer()) soundID = player->LoadSound(songName);
    id = padId;
    buttonClickAction = GUIModel::GuiActions::Drum;
}

void UIDrumButton::TouchDown(const engine::HitData& hit) {
    UIButtonClick::TouchDown(hit);
    PressButton();
}

void UIDrumButton::TouchUp(const engine::HitData& hit) {
    UIButtonClick::TouchUp(hit);
    ReleaseButton();
}

double UIDrumButton::ChartClock() {
    NotesController* notes = Notes();
    return notes ? notes->CurrentTime() : 0.0;
}

void UIDrumButton::PressButton() {
    Tap tap;
    tap.pad = id;
    tap.moment = engine::FramesToSeconds(engine::Input::DispatchFrame());
    PressButton(tap);
}

bool UIDrumButton::Strike(const Tap& tap) {
    engine::Collider2D* area = Collider();
    if (!area || !area->enabled() || !gameObject()->activeInHierarchy()) return false;
    // A popup over the kit takes the touch; a device's hit must not reach through it either.
    const engine::HitData topmost = engine::HitTest::AtWorld(area->bounds().center);
    if (!topmost.Is2DHit() || topmost.collider.Get() != area) return false;
    PressButton(tap);
    return true;
}

void UIDrumButton::PressButton(const Tap& tap) {
    GameController* controller = GameController::Instance();
    const GameModes mode = controller ? controller->GameMode() : GameModes::Career;
    if (mode == GameModes::Demo) return;

    NotesController* notes = Notes();
    tmpNote = notes ? notes->FrontNote(this) : nullptr;
    if (!tmpNote) {
        PlaySound(tap);
        // Once the last note has gone the stage is won or lost already; a stray tap must not
        // change that.
        const bool judged = mode == GameModes::Career && !(controller && controller->IsStageFinishing());
        if (judged && hitController) {
            hitController->MissHit();
            Judged(tap, -1, -1.0f, 0.0);
            PlayBooSound();
        } else {
            Free(tap);
        }
        ButtonPressBehavior();
        return;
    }

    const double heard = HeardAt(tap);
    const float targetY = TargetObject() ? TargetObject()->transform.position().y : transform()->position().y;
    const bool hit = hitController && hitController->Hit(targetY, JudgedNoteY(*tmpNote, heard), false);
    if (hitController && tmpNote->drum) {
        Judged(tap, tmpNote->drum->QueueNumber, hitController->distance, StageTiming::ErrorMs(*tmpNote->drum, heard));
    } else {
        Free(tap);
    }
    if (hit) {
        // Recorded on the note, which takes it out of this pad's notes to judge.
        tmpNote->AfterClick();
        SetActiveColor();
        if (hitController->WaveHit() && (tap.SoundedByDevice() || SoundStillAhead(*tmpNote))) {
            // The note's own sound, already scheduled for its hit time, is let through; a kit
            // sounded the strike itself and keeps the note's sound silent.
            const bool letThrough = !tap.SoundedByDevice();
            tmpNote->SetPlaySound(letThrough);
            if (tmpNote->source && letThrough) tmpNote->source->mute = false;
            ButtonPressBehavior();
            return;
        }
    }
    tmpNote->SetPlaySound(false);
    PlaySound(tap);
    ButtonPressBehavior();
}

bool UIDrumButton::SoundStillAhead(const NoteObject& note) {
    // An unmuted voice takes effect from the next block the audio thread starts; one that has
    // started already (or starts inside the block under way) would be heard from its middle.
    return note.soundFrame >= engine::AudioSettings::dspFrames() + engine::AudioSettings::dspBufferSize();
}

double UIDrumButton::HeardAt(const Tap& tap) {
    GameManager* manager = GameManager::LiveInstance();
    NotesController* notes = Notes();
    if (!manager || !manager->midiPlayer) return ChartClock();
    const double chart = manager->midiPlayer->clock.ChartTimeAt(tap.moment);
    return notes ? notes->timing.Heard(chart) : chart;
}

float UIDrumButton::JudgedNoteY(const NoteObject& note, double heard) {
    if (!note.drum) return note.transform()->position().y;
    const double fall = std::clamp(StageTiming::Fall(*note.drum, heard), 0.0, 1.0);
    return note.startPos.y + (note.targetPosition.y - note.startPos.y) * static_cast<float>(fall);
}

void UIDrumButton::Judged(const Tap& tap, int index, float distance, double errorMs) {
    EventsLog::Judgement judgement;
    judgement.pad = id;
    judgement.index = index;
    judgement.kind = HitKindName(hitController->hitKind);
    judgement.distance = distance;
    judgement.combo = ScoreController::combo;
    judgement.tap = tap;
    judgement.clock = ChartClock();
    judgement.heard = HeardAt(tap);
    if (index >= 0) judgement.errorMs = errorMs;
    EventsLog::Judge(judgement, ScoreController::score, ScoreController::misses);
}

void UIDrumButton::Free(const Tap& tap) {
    EventsLog::Judgement judgement;
    judgement.pad = id;
    judgement.tap = tap;
    judgement.clock = ChartClock();
    judgement.heard = HeardAt(tap);
    EventsLog::Judge(judgement, ScoreController::score, ScoreController::misses);
}

void UIDrumButton::ScoreLeavingNote(const NoteObject& note) {
    ScoreController::Hit(HitKind::Perfect);
    if (hitController) hitController->ShowHit(HitKind::Perfect);
    LeftPlayJudged(note, HitKind::Perfect);
}

bool UIDrumButton::MissLeavingNote(const NoteObject& note) {
    const bool lostStage = ScoreController::CountMiss();
    if (hitController) hitController->ShowHit(HitKind::Miss);
    LeftPlayJudged(note, HitKind::Miss);
    PlayBooSound();
    return lostStage;
}

void UIDrumButton::LeftPlayJudged(const NoteObject& note, HitKind kind) const {
    // The note rests on its target when it leaves play: no tap distance to tell.
    EventsLog::Judge(id, note.drum ? note.drum->QueueNumber : -1, HitKindName(kind), -1.0, ScoreController::score,
                     ScoreController::combo, ScoreController::misses);
}

void UIDrumButton::ButtonPressBehavior() {
    if (animation) {
        if (animation->IsPlaying()) animation->Stop();
        const std::string name = GetClip();
        if (!name.empty()) animation->Play(name);
    }
    if (drumGui) drumGui->FrameAnimation(id);
    if (vibrateOn) Vibrate();
}

void UIDrumButton::Vibrate() {
    ++vibrations;
    engine::platform::Vibration::Vibrate();
}

void UIDrumButton::PlaySound() {
    Tap now;
    now.pad = id;
    now.moment = engine::FramesToSeconds(engine::Input::DispatchFrame());
    PlaySound(now);
}

void UIDrumButton::PlaySound(const Tap& tap) {
    // A kit's strike was sounded on its own thread the moment it came in.
    if (tap.SoundedByDevice()) return;
    ::NativePlayer* player = NativePlayer();
    if (!player) return;
    player->PlayDrumSound(soundID, engine::platform::SoundPool::TapFrame(tap.Frame()), tap.Level());
}

void UIDrumButton::PlayBooSound() {
    if (GameController* controller = GameController::Instance()) controller->PlayBooSound();
}

NotesController* UIDrumButton::Notes() {
    if (!notesController) notesController = engine::FindObjectOfType<NotesController>();
    return notesController.Get();
}

std::vector<NoteObject*> UIDrumButton::QueuedNotes() {
    NotesController* notes = Notes();
    return notes ? notes->QueuedNotes(this) : std::vector<NoteObject*>{};
}

void UIDrumButton::SetActiveColor() {
    if (targetBluePart) targetBluePart->SetActive(false);
}

void UIDrumButton::ResetColor() {
    if (targetBluePart) targetBluePart->SetActive(true);
}

void UIDrumButton::DeactivTarget() {
    if (engine::GameObject* target = TargetObject()) target->SetActive(false);
}

void UIDrumButton::DeactiveButton() {
    if (engine::Collider2D* area = Collider()) area->SetEnabled(false);
    ChangeSpritesColor(DEACTIVE_COLOR);
    DeactivTarget();
}

void UIDrumButton::ChangeSpritesColor(const engine::Color& color) {
    for (engine::SpriteRenderer* renderer : gameObject()->GetComponentsInChildren<engine::SpriteRenderer>()) {
        renderer->color = color;
    }
}

void UIDrumButton::SetAsAutoplayer(bool autoplayer) {
    if (engine::Collider2D* area = Collider()) area->SetEnabled(!autoplayer);
    if (engine::SpriteRenderer* padSprite = Sprite())
        padSprite->color = autoplayer ? AUTOPLAYER_COLOR : engine::Color::WHITE;
}

std::string UIDrumButton::GetClip() {
    const int draw = engine::Random::Range(0, HIT_CLIP_COUNT);
    if (!animation) return {};
    engine::AnimationClip* chosen = animation->GetClipAt(draw);
    return chosen ? chosen->name : std::string();
}
