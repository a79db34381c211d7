#include "engine/audio/clip_decoder.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// libsndfile's virtual I/O over a byte buffer.
struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    sf_count_t offset = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes->size()); }

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes->size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR) target = file->offset + offset;
    if (whence == SEEK_END) target = size + offset;
    if (target < 0 || target > size) return -1;
    file->offset = target;
    return target;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(file->bytes->size());
    const sf_count_t n = std::clamp<sf_count_t>(size - file->offset, 0, count);
    if (n > 0) std::memcpy(out, file->bytes->data() + file->offset, static_cast<size_t>(n));
    file->offset += n;
    return n;
}

sf_count_t Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->offset; }

}  // namespace

std::optional<DecodedAudio> ClipDecoder::Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    MemoryFile file{&bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(sound);
        error = "no channels or no sample rate";
        return std::nullopt;
    }
    // A header may claim anything; outside these bounds no real clip lies, and the read buffers
    // below grow with the channel count.
    if (info.channels > MAX_CHANNELS || info.samplerate < MIN_RATE || info.samplerate > MAX_RATE) {
        sf_close(sound);
        error = std::to_string(info.channels) + " channels at " + std::to_string(info.samplerate) +
                " Hz is not a format clips come in";
        return std::nullopt;
    }
    const int64_t maxFrames = MAX_SECONDS * info.samplerate;
    DecodedAudio audio;
    audio.channels = info.channels;
    audio.sampleRate = info.samplerate;
    if (info.frames > 0 && info.frames <= maxFrames) {
        // The header's length is only a claim: never reserve more samples than there are bytes.
        audio.samples.reserve(std::min(static_cast<size_t>(info.frames) * info.channels, bytes.size()));
    }
    // Compressed formats only estimate their length, so read until the decoder runs dry.
    constexpr sf_count_t CHUNK_FRAMES = 16384;
    std::vector<float> chunk(static_cast<size_t>(CHUNK_FRAMES) * info.channels);
    for (;;) {
        const sf_count_t got = sf_readf_float(sound, chunk.data(), CHUNK_FRAMES);
        if (got <= 0) break;
        for (auto it = chunk.begin(); it != chunk.begin() + got * info.channels; ++it) *it = Bounded(*it);
        audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
        if (audio.frames() > maxFrames) {
            sf_close(sound);
            error = "longer than " + std::to_string(MAX_SECONDS) + " seconds";
            return std::nullopt;
        }
    }
    const int decodeError = sf_error(sound);
    sf_close(sound);
    if (decodeError != SF_ERR_NO_ERROR && audio.samples.empty()) {
        error = sf_error_number(decodeError);
        return std::nullopt;
    }
    if (audio.samples.empty()) {
        error = "no audio frames";
        return std::nullopt;
    }
    return audio;
}

void ClipDecoder::ReduceToStereo(DecodedAudio& audio) {
    if (audio.channels <= 2) return;
    const int64_t frames = audio.frames();
    const int from = audio.channels;
    for (int64_t i = 0; i < frames; ++i) {
        audio.samples[static_cast<size_t>(2 * i)] = audio.samples[static_cast<size_t>(i * from)];
        audio.samples[static_cast<size_t>(2 * i + 1)] = audio.samples[static_cast<size_t>(i * from + 1)];
    }
    audio.samples.resize(static_cast<size_t>(frames) * 2);
    audio.samples.shrink_to_fit();
    audio.channels = 2;
}

bool ClipDecoder::Resample(DecodedAudio& audio, int rate, std::string& error) {
    if (audio.sampleRate == rate) return true;
    const double ratio = static_cast<double>(rate) / audio.sampleRate;
    const auto expected = static_cast<int64_t>(std::llround(static_cast<double>(audio.frames()) * ratio));
    std::vector<float> out(static_cast<size_t>(expected + 64) * audio.channels);
    SRC_DATA data{};
    data.data_in = audio.samples.data();
    data.data_out = out.data();
    data.input_frames = static_cast<long>(audio.frames());
    data.output_frames = static_cast<long>(expected + 64);
    data.end_of_input = 1;
    data.src_ratio = ratio;
    if (int code = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, audio.channels); code != 0) {
        error = src_strerror(code);
        return false;
    }
    out.resize(static_cast<size_t>(data.output_frames_gen) * audio.channels);
    audio.samples = std::move(out);
    audio.sampleRate = rate;
    return true;
}

}  // namespace engine
