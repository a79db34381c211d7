#include "src/input/drums_gui_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "src/chart/midi_player.h"
#include "src/core/constants.h"
#include "src/core/game_controller.h"
#include "src/core/game_manager.h"
#include "src/core/stage_summary_view.h"
#include "src/input/ui_drum_button.h"
#include "src/persistence/settings.h"
#include "src/scoring/hit_controller.h"

void DrumsGUIManager::Awake() {
    frameAnimation = GetComponent<engine::Animation>();
    DrumsList();
    FitToScreen();
}

void DrumsGUIManager::Start() {
    InitButtons();
    GameController* controller = GameController::Instance();
    if (controller && controller->GameMode() == GameModes::FreePlay) DeActivTargets();
}

void DrumsGUIManager::OnEnable() {
    onVibrationsChange = Settings::OnVibrationsChange.Subscribe([this] { Settings_OnVibrationsChange(); });
    onGameEnd = StageSummaryView::OnShown.Subscribe([this] { DeactiveAutoPlayer(); });
}

void DrumsGUIManager::OnDisable() {
    onVibrationsChange.Reset();
    onGameEnd.Reset();
}

const std::vector<UIDrumButton*>& DrumsGUIManager::DrumsList() {
    if (!drumsList.empty()) return drumsList;
    std::array<UIDrumButton**, PAD_COUNT> fields = {&drumKick, &drumSnareDrum, &drumHiHat,
                                                    &drumTom,  &drumCrash,     &computer};
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        engine::GameObject* child = gameObject()->Find(PAD_NAMES[pad]);
        *fields[pad] = child ? child->GetComponent<UIDrumButton>() : nullptr;
        if (*fields[pad]) (*fields[pad])->id = pad;
        drumsList.push_back(*fields[pad]);
    }
    return drumsList;
}

UIDrumButton* DrumsGUIManager::Pad(int index) {
    const std::vector<UIDrumButton*>& pads = DrumsList();
    return index >= 0 && index < static_cast<int>(pads.size()) ? pads[static_cast<size_t>(index)] : nullptr;
}

NoteLane* DrumsGUIManager::Lane(int index) { return Pad(index); }

void DrumsGUIManager::FitToScreen() {
    const engine::CameraView view = engine::Camera::MainView();  // what is visible, bars left out
    const float size = view.orthographicSize;
    const float visibleWidth = 2.0f * size * view.aspect();
    engine::GameObject* reference = gameObject()->Find("tmpSprite");
    auto* referenceSprite = reference ? reference->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!referenceSprite) return;
    const float referenceWidth = referenceSprite->bounds().size.x;
    if (referenceWidth <= visibleWidth) return;  // the kit fits as laid out

    const float scale = visibleWidth / referenceWidth;
    engine::Transform& kit = gameObject()->transform;
    kit.localScale = {scale, scale, kit.localScale.z};

    engine::GameObject* pedal = drumKick ? drumKick->gameObject()->Find("Pedal/Pedal") : nullptr;
    auto* pedalSprite = pedal ? pedal->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!pedalSprite) {
        PlaceHitTexts();
        return;
    }
    const float floor = -size + PEDAL_MARGIN;
    auto bottom = [pedalSprite] { return pedalSprite->bounds().center.y - pedalSprite->bounds().size.y * 0.5f; };
    // Bounded, in case a broken sprite reports a bottom that never moves.
    for (int step = 0; step < 10000 && bottom() > floor; ++step) kit.localPosition.y -= FIT_STEP;
    PlaceHitTexts();
}

void DrumsGUIManager::PlaceHitTexts() {
    // The judgement texts keep their common height whatever the fitting did to the kit.
    for (UIDrumButton* pad : DrumsList()) {
        if (!pad || !pad->hitController) continue;
        const glm::vec3 at = pad->transform()->position();
        pad->hitController->transform()->SetPosition({at.x, Constants::GameModel::HIT_TEXT_POSITION, at.z});
    }
}

void DrumsGUIManager::InitButtons() {
    GameController* controller = GameController::Instance();
    const int level = controller ? controller->CurrentLvl() : 0;
    if (level < 1 || level > 5) return;
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (UIDrumButton* button = DrumsList()[pad]) button->Init(PAD_SOUNDS[pad], pad);
    }
}

void DrumsGUIManager::DeactiveDrums() {
    activeDrumList = GameManager::Instance()->midiPlayer->activeDrumsList;
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        if (!activeDrumList[pad] && DrumsList()[pad]) DrumsList()[pad]->DeactiveButton();
    }
}

void DrumsGUIManager::SetAutoPlayer(bool autoplayer) {
    if (autoplayer) {
        // Never the computer pad (the last one), never a lane the chart does not use; a chart that
        // uses none of the first five lanes leaves the auto player off.
        bool anyCandidate = false;
        for (int pad = 0; pad < PAD_COUNT - 1; ++pad) anyCandidate = anyCandidate || activeDrumList[pad];
        if (!anyCandidate) return;
        do {
            rnd = engine::Random::Range(0, PAD_COUNT - 1);
        } while (!activeDrumList[rnd]);
    }
    if (!autoplayer && rnd == -1) return;
    if (UIDrumButton* pad = DrumsList()[rnd]) {
        pad->AutoPlayer = autoplayer;
        pad->SetAsAutoplayer(autoplayer);
    }
}

void DrumsGUIManager::DeactiveAutoPlayer() {
    for (UIDrumButton* pad : DrumsList()) {
        if (pad && pad->AutoPlayer) pad->SetAsAutoplayer(false);
    }
    for (UIDrumButton* pad : DrumsList()) {
        if (pad) pad->AutoPlayer = false;
    }
}

void DrumsGUIManager::FrameAnimation(int number) {
    if (!frameAnimation) return;
    if (frameAnimation->IsPlaying()) frameAnimation->Stop();
    frameAnimation->Play(FrameAnimationName + std::to_string(number));
}

void DrumsGUIManager::DeActivTargets() {
    for (UIDrumButton* pad : DrumsList()) {
        if (pad) pad->DeactivTarget();
    }
}

void DrumsGUIManager::Settings_OnVibrationsChange() {
    GameManager* manager = GameManager::LiveInstance();
    const bool vibrations = manager && manager->settings.GetBoolValue(SettingsValuesNames::Vibrations);
    for (UIDrumButton* pad : DrumsList()) {
        if (pad) pad->vibrateOn = vibrations;
    }
}
