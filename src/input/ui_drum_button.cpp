#include "src/input/ui_drum_button.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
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
    GameController* controller = GameController::Instance();
    const GameModes mode = controller ? controller->GameMode() : GameModes::Career;
    if (mode == GameModes::Demo) return;
    EventsLog::Tap(id, ChartClock());

    NotesController* notes = Notes();
    tmpNote = notes ? notes->FrontNote(this) : nullptr;
    if (!tmpNote) {
        PlaySound();
        // Once the last note has gone the stage is won or lost already; a stray tap must not
        // change that.
        const bool judged = mode == GameModes::Career && !(controller && controller->IsStageFinishing());
        if (judged && hitController) {
            hitController->MissHit();
            LogJudgement(-1, -1.0f);
            PlayBooSound();
        }
        ButtonPressBehavior();
        return;
    }

    const bool judged = !tmpNote->PointsRecorded();
    const float targetY = TargetObject() ? TargetObject()->transform.position().y : transform()->position().y;
    const bool hit = hitController && hitController->Hit(targetY, JudgedNoteY(*tmpNote), tmpNote->PointsRecorded());
    if (judged && hitController) LogJudgement(tmpNote->drum ? tmpNote->drum->QueueNumber : -1, hitController->distance);
    if (hit) {
        // Recorded on the note, which takes it out of this pad's notes to judge.
        tmpNote->AfterClick();
        SetActiveColor();
        if (hitController->WaveHit()) {
            // The note's own sound, already scheduled for its hit time, is let through.
            tmpNote->SetPlaySound(true);
            if (tmpNote->source) tmpNote->source->mute = false;
            ButtonPressBehavior();
            return;
        }
    }
    tmpNote->SetPlaySound(false);
    PlaySound();
    ButtonPressBehavior();
}

float UIDrumButton::JudgedNoteY(const NoteObject& note) const {
    const float now = note.transform()->position().y;
    GameManager* manager = GameManager::LiveInstance();
    const bool drawnAsJudged = !hitTime && inputOffset == 0.0 && NotesController::visualOffset == 0.0;
    if (drawnAsJudged || !note.drum || !manager || !manager->midiPlayer) return now;
    // The note's fall as the notes controller moves it, read at the tap's own moment.
    const Drum& drum = *note.drum;
    const double moment = hitTime.value_or(manager->midiPlayer->tmpVisualTime) - inputOffset;
    const double span = static_cast<double>(drum.EndTime) - drum.StartTime;
    if (span <= 0.0) return now;
    const double progress = std::clamp((moment - drum.StartTime + Constants::GameModel::VISUAL_DELAY) / span, 0.0, 1.0);
    return note.startPos.y + (note.targetPosition.y - note.startPos.y) * static_cast<float>(progress);
}

void UIDrumButton::PressButtonAt(int64_t frame) {
    pressFrame = frame;
    PressButton();
    pressFrame = -1;
}

void UIDrumButton::LogJudgement(int index, float distance) {
    EventsLog::Judge(id, index, HitKindName(hitController->hitKind), distance, ScoreController::score,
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
    ::NativePlayer* player = NativePlayer();
    if (!player) return;
    const int64_t madeAt = pressFrame >= 0 ? pressFrame : engine::Input::DispatchFrame();
    player->PlayDrumSound(soundID, engine::platform::SoundPool::TapFrame(madeAt));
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
