// DrumStemPlayer: plays a song's drum stem beside the chart player's song source. Its own audio
// source follows the song's (same start frame, pauses and seeks), takes the song's volume, mute
// and group every frame, and turns itself down while the player misses: a miss drops it to
// MISS_GAIN, the next hit brings it back, as the band stops playing when the drummer does.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class DrumStemPlayer : public engine::Component {
public:
    static constexpr float MISS_GAIN = 0.1f;

    // Gives `song` the `backing` clip and plays `drums` with it (null: no drum stem); made on
    // `song`'s object. Once `song` holds another clip, or none, the stem is let go.
    static DrumStemPlayer* Attach(engine::AudioSource* song, const std::shared_ptr<engine::AudioClip>& backing,
                                  std::shared_ptr<engine::AudioClip> drums);
    static void Detach(engine::AudioSource* song);

    float gain = 1.0f;
    engine::AudioSource* Source() const { return drumSource; }

    // What a miss and a hit do to the stem (called for every judgement).
    void Missed() { gain = MISS_GAIN; }
    void Hit() { gain = 1.0f; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Untie();

    engine::AudioSource* song = nullptr;
    engine::AudioSource* drumSource = nullptr;
    std::weak_ptr<engine::AudioClip> backing;
    engine::Subscription judgements;
    engine::Subscription stageStart;
};
