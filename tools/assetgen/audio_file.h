// Reads and writes audio files through libsndfile: OGG Vorbis for music and effects played by the
// engine's audio sources, MP3 for the samples of the native sound player.
#pragma once

#include <optional>
#include <string>

#include "tools/assetgen/audio_buffer.h"

namespace assetgen {

enum class AudioFormat { OggVorbis, Mp3 };

struct DecodedAudio {
    AudioBuffer buffer;
    int majorFormat = 0;  // libsndfile SF_FORMAT_TYPEMASK part
    int subtype = 0;      // libsndfile SF_FORMAT_SUBMASK part
};

class AudioFile {
public:
    // Writes `buffer` to `path`; `serial` fixes the Ogg stream serial number. Returns an error text or "".
    static std::string Write(const std::string& path, const AudioBuffer& buffer, AudioFormat format,
                             std::uint32_t serial = 0x44524D46);
    static std::optional<DecodedAudio> Read(const std::string& path, std::string& error);
};

}  // namespace assetgen
