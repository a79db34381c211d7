#include "engine/audio/audio_clip.h"

#include <map>

#include "engine/audio/audio_format.h"
#include "engine/audio/clip_decoder.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

struct AudioClip::Token {};

namespace {

// Clips loaded from resources, by file, so that loading the same sample again (three sample
// pools, a scene loaded twice) shares one buffer. Game thread only.
std::map<std::filesystem::path, std::weak_ptr<AudioClip>>& Cache() {
    static std::map<std::filesystem::path, std::weak_ptr<AudioClip>> cache;
    return cache;
}

std::shared_ptr<AudioClip> FromDecoded(std::string name, DecodedAudio audio, const AudioClip::Token& token) {
    std::string error;
    ClipDecoder::ReduceToStereo(audio);
    const int sourceRate = audio.sampleRate;
    if (!ClipDecoder::Resample(audio, SAMPLE_RATE, error)) {
        Log::Error(Log::Cat("audio clip '", name, "' could not be converted to ", SAMPLE_RATE, " Hz: ", error));
        return nullptr;
    }
    if (audio.samples.empty()) {
        Log::Error(Log::Cat("audio clip '", name, "' has no audio"));
        return nullptr;
    }
    return std::make_shared<AudioClip>(token, std::move(name), audio.channels, sourceRate, std::move(audio.samples));
}

}  // namespace

AudioClip::AudioClip(const Token&, std::string name, int channels, int sourceFrequency, std::vector<float> data)
    : name_(std::move(name)), channels_(channels), sourceFrequency_(sourceFrequency), data_(std::move(data)) {}

int AudioClip::frequency() const { return SAMPLE_RATE; }

double AudioClip::length() const { return FramesToSeconds(samples()); }

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    auto file = Resources::Locate(resourcePath);
    if (!file) {
        Log::Error(Log::Cat("audio clip not found: ", resourcePath));
        return nullptr;
    }
    auto& cache = Cache();
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
    if (auto it = cache.find(*file); it != cache.end()) return it->second.lock();
    auto clip = LoadFile(*file);
    if (clip) cache[*file] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
    auto bytes = ReadFileBytes(file, Resources::MAX_FILE_BYTES);
    if (!bytes) {
        Log::Error(Log::Cat("audio clip could not be read: ", file.string()));
        return nullptr;
    }
    return Decode(file.stem().string(), *bytes);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::string name, const std::vector<uint8_t>& bytes) {
    std::string error;
    auto audio = ClipDecoder::Decode(bytes, error);
    if (!audio) {
        Log::Error(Log::Cat("audio clip '", name, "' could not be decoded: ", error));
        return nullptr;
    }
    return FromDecoded(std::move(name), std::move(*audio), Token{});
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
    if (channels <= 0 || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error(Log::Cat("audio clip '", name, "': ", channels, " channels at ", frequency, " Hz do not fit ",
                            samples.size(), " samples"));
        return nullptr;
    }
    DecodedAudio audio{std::move(samples), channels, frequency};
    return FromDecoded(std::move(name), std::move(audio), Token{});
}

}  // namespace engine
