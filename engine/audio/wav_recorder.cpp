/*
 * Appends float frames to a file behind a 58-byte header that is written twice. Open writes it
 * with zero sizes, which reserves its space and leaves the file position where the samples begin.
 * Write appends and counts, and Close returns to the start to write the header again with the
 * final count. The counts stay readable after Close, until the next file is opened.
 */
#include "engine/audio/wav_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/audio/audio_format.h"

namespace engine {

namespace {

constexpr uint16_t FORMAT_IEEE_FLOAT = 3;
constexpr uint32_t BYTES_PER_FRAME = OUTPUT_CHANNELS * sizeof(float);
// RIFF header (12) + format chunk (8 + 18) + fact chunk (8 + 4) + data chunk header (8).
constexpr uint32_t HEADER_BYTES = 12 + 26 + 12 + 8;

void Put16(unsigned char*& at, uint16_t v) {
    *at++ = static_cast<unsigned char>(v);
    *at++ = static_cast<unsigned char>(v >> 8);
}

// Least significant byte first, as RIFF requires, whatever the machine's own order: 48000 (0xBB80)
// becomes 80 BB 00 00.
void Put32(unsigned char*& at, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) *at++ = static_cast<unsigned char>(v >> shift);
}

void PutTag(unsigned char*& at, const char* tag) {
    std::memcpy(at, tag, 4);
    at += 4;
}

}  // namespace

bool WavRecorder::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    file_ = std::fopen(file.string().c_str(), "wb");
    if (!file_) {
        error = std::strerror(errno);
        return false;
    }
    frames_ = lost_ = 0;
    if (!WriteHeader()) {
        error = "the header could not be written";
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

bool WavRecorder::WriteHeader() {
    const uint64_t dataBytes = static_cast<uint64_t>(frames_) * BYTES_PER_FRAME;
    unsigned char header[HEADER_BYTES];
    unsigned char* at = header;
    PutTag(at, "RIFF");
    // The RIFF size leaves out its own tag and size field. One second is 48000 * 8 = 384000 data
    // bytes, so this holds 58 - 8 + 384000 = 384050.
    Put32(at, static_cast<uint32_t>(HEADER_BYTES - 8 + dataBytes));
    PutTag(at, "WAVE");
    PutTag(at, "fmt ");
    Put32(at, 18);
    Put16(at, FORMAT_IEEE_FLOAT);
    Put16(at, OUTPUT_CHANNELS);
    Put32(at, SAMPLE_RATE);
    Put32(at, SAMPLE_RATE * BYTES_PER_FRAME);
    Put16(at, BYTES_PER_FRAME);
    Put16(at, 32);
    Put16(at, 0);  // no extension bytes follow
    PutTag(at, "fact");
    Put32(at, 4);
    Put32(at, static_cast<uint32_t>(frames_));  // frames per channel
    PutTag(at, "data");
    Put32(at, static_cast<uint32_t>(dataBytes));
    return std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file_) == sizeof header;
}

void WavRecorder::Write(const float* interleaved, int64_t frames) {
    if (!file_ || frames <= 0) return;
    // The limit in whole frames is (4294967295 - 64) / 8 = 536870903. The 64 bytes held back cover
    // the 50 header bytes that the RIFF size counts as well.
    const auto room = static_cast<int64_t>(MAX_DATA_BYTES / BYTES_PER_FRAME) - frames_;
    const int64_t kept = std::min(frames, std::max<int64_t>(room, 0));
    lost_ += frames - kept;
    if (kept == 0) return;
    // The samples are written as they are in memory: little-endian floats on every target we build.
    const auto written = static_cast<int64_t>(std::fwrite(interleaved, BYTES_PER_FRAME, static_cast<size_t>(kept), file_));
    frames_ += written;
    lost_ += kept - written;  // a full disk: the recording is incomplete
}

void WavRecorder::Close() {
    if (!file_) return;
    WriteHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace engine
