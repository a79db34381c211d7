#include "src/songs/drum_stem_player.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "src/chart/midi_player.h"
#include "src/scoring/score_controller.h"

DrumStemPlayer* DrumStemPlayer::Attach(engine::AudioSource* song, const std::shared_ptr<engine::AudioClip>& backing,
                                       std::shared_ptr<engine::AudioClip> drums) {
    if (!song) return nullptr;
    engine::GameObject* object = song->gameObject();
    DrumStemPlayer* player = object->GetComponent<DrumStemPlayer>();
    if (!player) {
        player = object->AddComponent<DrumStemPlayer>();
        player->song = song;
        player->drumSource = object->AddComponent<engine::AudioSource>();
        player->drumSource->playOnAwake = false;
    }
    player->drumSource->Stop();
    // The song source holds the backing from now on, so a source given anything else (another
    // song, or nothing once the song is forgotten) lets the drums go.
    song->clip = backing;
    player->backing = backing;
    player->drumSource->clip = std::move(drums);
    player->drumSource->Follow(player->drumSource->clip ? song : nullptr);
    player->gain = 1.0f;
    player->LateUpdate();
    return player;
}

void DrumStemPlayer::Detach(engine::AudioSource* song) {
    if (!song) return;
    if (auto* player = song->gameObject()->GetComponent<DrumStemPlayer>()) player->Untie();
}

void DrumStemPlayer::Untie() {
    drumSource->Stop();
    drumSource->Follow(nullptr);
    drumSource->clip = nullptr;
    backing.reset();
}

void DrumStemPlayer::OnEnable() {
    lastMisses = ScoreController::misses;
    lastCombo = ScoreController::combo;
    misses = ScoreController::OnMissesChange.Subscribe([this] { OnMissesChanged(); });
    combo = ScoreController::OnComboChange.Subscribe([this] { OnComboChanged(); });
    stageStart = MidiPlayer::OnStageStart.Subscribe([this] {
        Hit();
        lastMisses = ScoreController::misses;
        lastCombo = ScoreController::combo;
    });
}

void DrumStemPlayer::OnDisable() {
    misses.Reset();
    combo.Reset();
    stageStart.Reset();
}

void DrumStemPlayer::OnMissesChanged() {
    if (ScoreController::misses > lastMisses) Missed();
    lastMisses = ScoreController::misses;
}

void DrumStemPlayer::OnComboChanged() {
    if (ScoreController::combo > lastCombo) Hit();
    lastCombo = ScoreController::combo;
}

void DrumStemPlayer::LateUpdate() {
    if (!song || !drumSource) return;
    if (drumSource->clip && song->clip != backing.lock()) Untie();
    // A restarted stage counts from zero again without announcing it.
    lastMisses = std::min(lastMisses, ScoreController::misses);
    lastCombo = std::min(lastCombo, ScoreController::combo);
    drumSource->volume = song->volume * gain;
    drumSource->mute = song->mute;
    drumSource->outputAudioMixerGroup = song->outputAudioMixerGroup;
}
