// WavRecorder: writes the mix, exactly as rendered, to a 32-bit float stereo WAV file at 48 kHz
// (--record FILE.wav). Game thread only: the audio thread hands its blocks over through a ring.
//
// The header is written by hand: an 18-byte format chunk (IEEE float, with its cbSize field) and
// a fact chunk, the form float WAV readers expect; the sizes are filled in when the file closes.
// A recording stops growing at the format's 4 GiB limit (about three hours) rather than wrapping
// its sizes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

class WavRecorder {
public:
    // The data chunk's size field is 32 bits; what would pass it is dropped.
    static constexpr uint64_t MAX_DATA_BYTES = 0xFFFFFFFFull - 64;

    WavRecorder() = default;
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;
    ~WavRecorder() { Close(); }

    // False with `error` set when the file cannot be created.
    bool Open(const std::filesystem::path& file, std::string& error);
    void Write(const float* interleaved, int64_t frames);
    // Fills in the sizes and closes; a recording is only complete after this.
    void Close();

    bool isOpen() const { return file_ != nullptr; }
    int64_t framesWritten() const { return frames_; }
    // Frames handed to Write() that did not reach the file: past the size limit, or a full disk.
    int64_t framesLost() const { return lost_; }

private:
    bool WriteHeader();

    std::FILE* file_ = nullptr;
    int64_t frames_ = 0;
    int64_t lost_ = 0;
};

}  // namespace engine
