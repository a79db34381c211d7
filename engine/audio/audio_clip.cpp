#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <map>
#include <system_error>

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

// A clip that streams `file`, when the file is long, at the device rate and seekable; null otherwise.
std::shared_ptr<AudioClip> StreamedClip(const std::filesystem::path& file, const AudioClip::Token& token) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound) return nullptr;
    sf_close(sound);
    const bool longEnough = static_cast<double>(info.frames) >= AudioClip::STREAM_MIN_SECONDS * SAMPLE_RATE;
    const bool bounded = info.frames <= ClipDecoder::MAX_SECONDS * static_cast<int64_t>(SAMPLE_RATE);
    if (info.samplerate != SAMPLE_RATE || info.channels <= 0 || !info.seekable || !longEnough || !bounded) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(token, file.stem().string(), info.channels >= 2 ? 2 : 1, file,
                                       static_cast<int64_t>(info.frames));
}

}  // namespace

std::string AudioClip::CheckFile(const std::filesystem::path& file) {
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!sound) return std::string("the audio file cannot be read (") + sf_strerror(nullptr) + ")";
    sf_close(sound);
    if (info.frames <= 0 || info.samplerate <= 0 || info.channels <= 0) return "the audio file holds no audio";
    if (info.channels > ClipDecoder::MAX_CHANNELS || info.samplerate < ClipDecoder::MIN_RATE ||
        info.samplerate > ClipDecoder::MAX_RATE)
        return Log::Cat("the audio file has ", info.channels, " channels at ", info.samplerate, " Hz");
    if (info.frames > ClipDecoder::MAX_SECONDS * static_cast<int64_t>(info.samplerate))
        return Log::Cat("the audio is longer than ", ClipDecoder::MAX_SECONDS / 60, " minutes");
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) return "the audio file cannot be read";
    if (!StreamedClip(file, Token{}) && bytes > Resources::MAX_FILE_BYTES)
        return Log::Cat("the audio file is larger than ", Resources::MAX_FILE_BYTES / (1024 * 1024), " MB");
    return {};
}

AudioClip::AudioClip(const Token&, std::string name, int channels, std::filesystem::path file, int64_t frames)
    : name_(std::move(name)),
      channels_(channels),
      sourceFrequency_(SAMPLE_RATE),
      streamFile_(std::move(file)),
      streamFrames_(frames) {}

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
    if (auto streamed = StreamedClip(file, Token{})) return streamed;
    return LoadFileInMemory(file);
}

std::shared_ptr<AudioClip> AudioClip::LoadFileInMemory(const std::filesystem::path& file) {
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
