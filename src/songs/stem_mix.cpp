#include "src/songs/stem_mix.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_format.h"
#include "engine/core/log.h"

using engine::AudioClip;
using engine::Log;

std::shared_ptr<AudioClip> StemMix::Sum(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    if (names.empty()) return nullptr;
    if (names.size() == 1) return AudioClip::LoadFile(folder / names.front());
    std::vector<float> sum;  // stereo, at the device rate
    for (const std::string& name : names) {
        const std::shared_ptr<AudioClip> stem = AudioClip::LoadFileInMemory(folder / name);
        if (!stem || !stem->data()) {
            Log::Warning(Log::Cat("stem ", (folder / name).string(), " cannot be decoded; the song plays without it"));
            continue;
        }
        const auto frames = static_cast<size_t>(stem->samples());
        if (sum.size() < frames * 2) sum.resize(frames * 2, 0.0f);
        const float* data = stem->data();
        const bool mono = stem->channels() == 1;
        for (size_t f = 0; f < frames; ++f) {
            sum[f * 2] += mono ? data[f] : data[f * 2];
            sum[f * 2 + 1] += mono ? data[f] : data[f * 2 + 1];
        }
    }
    if (sum.empty()) return nullptr;
    return AudioClip::Create((folder / names.front()).string(), 2, engine::SAMPLE_RATE, std::move(sum));
}

StemMix StemMix::Load(const CustomSong& song) {
    StemMix mix;
    std::vector<std::string> backing = song.BackingStems();
    if (backing.empty()) backing.push_back(song.audioFile);
    mix.backing = Sum(song.folder, backing);
    mix.drums = Sum(song.folder, song.DrumStems());
    return mix;
}
