#include "tools/assetgen/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstdint>

#include "tools/assetgen/ogg_serial.h"

namespace assetgen {

namespace {

// libsndfile 1.2's Vorbis encoder crashes when handed minutes of audio in one call, so audio is
// written a block at a time.
constexpr sf_count_t WRITE_BLOCK_FRAMES = 4096;

}  // namespace

std::string AudioFile::Write(const std::string& path, const AudioBuffer& buffer, AudioFormat format,
                             std::uint32_t serial) {
    SF_INFO info{};
    info.samplerate = buffer.sampleRate;
    info.channels = buffer.channels;
    info.format = format == AudioFormat::OggVorbis ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS)
                                                   : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) return "cannot write " + path + ": " + sf_strerror(nullptr);
    if (format == AudioFormat::OggVorbis) {
        double quality = 0.5;  // libsndfile's 0 (best) to 1 (smallest) scale
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
    } else {
        double level = 0.3;
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    const auto frames = static_cast<sf_count_t>(buffer.Frames());
    for (sf_count_t at = 0; at < frames; at += WRITE_BLOCK_FRAMES) {
        const sf_count_t count = std::min(WRITE_BLOCK_FRAMES, frames - at);
        if (sf_writef_float(file, buffer.samples.data() + at * buffer.channels, count) != count) {
            const std::string reason = sf_strerror(file);
            sf_close(file);
            return "cannot write " + path + ": " + reason;
        }
    }
    sf_close(file);
    if (format == AudioFormat::OggVorbis && !OggSerial::FixFile(path, serial)) {
        return "cannot fix the stream serial of " + path;
    }
    return "";
}

std::optional<DecodedAudio> AudioFile::Read(const std::string& path, std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        error = sf_strerror(nullptr);
        return std::nullopt;
    }
    DecodedAudio decoded;
    decoded.majorFormat = info.format & SF_FORMAT_TYPEMASK;
    decoded.subtype = info.format & SF_FORMAT_SUBMASK;
    decoded.buffer.sampleRate = info.samplerate;
    decoded.buffer.channels = info.channels;
    std::vector<float> block(static_cast<std::size_t>(WRITE_BLOCK_FRAMES * info.channels));
    while (true) {
        const sf_count_t got = sf_readf_float(file, block.data(), WRITE_BLOCK_FRAMES);
        if (got <= 0) break;
        decoded.buffer.samples.insert(decoded.buffer.samples.end(), block.begin(), block.begin() + got * info.channels);
    }
    sf_close(file);
    return decoded;
}

}  // namespace assetgen
