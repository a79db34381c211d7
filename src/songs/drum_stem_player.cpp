#include "src/songs/drum_stem_player.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "src/chart/midi_player.h"
#include "src/core/events_log.h"
#include "src/scoring/hit_kind.h"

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
    // Every judgement of a note, tapped or left to pass, comes through here.
    judgements = EventsLog::OnJudge.Subscribe([this](const EventsLog::Judgement& judgement) {
        if (judgement.kind == HitKindName(HitKind::Miss)) Missed();
        else Hit();
    });
    stageStart = MidiPlayer::OnStageStart.Subscribe([this] { Hit(); });
}

void DrumStemPlayer::OnDisable() {
    judgements.Reset();
    stageStart.Reset();
}

void DrumStemPlayer::LateUpdate() {
    if (!song || !drumSource) return;
    if (drumSource->clip && song->clip != backing.lock()) Untie();
    drumSource->volume = song->volume * gain;
    drumSource->mute = song->mute;
    drumSource->outputAudioMixerGroup = song->outputAudioMixerGroup;
}
