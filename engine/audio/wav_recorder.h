// WavRecorder: writes the mix, exactly as rendered, to a 32-bit float stereo WAV file at 48 kHz
// (--record FILE.wav). Game thread only: the audio thread hands its blocks over through a ring.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

struct sf_private_tag;

namespace engine {

class WavRecorder {
public:
    WavRecorder() = default;
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;
    ~WavRecorder() { Close(); }

    // False with `error` set when the file cannot be created.
    bool Open(const std::filesystem::path& file, std::string& error);
    void Write(const float* interleaved, int64_t frames);
    void Close();

    bool isOpen() const { return file_ != nullptr; }
    int64_t framesWritten() const { return frames_; }
    // Frames handed to Write() that did not reach the file.
    int64_t framesLost() const { return lost_; }

private:
    sf_private_tag* file_ = nullptr;
    int64_t frames_ = 0;
    int64_t lost_ = 0;
};

}  // namespace engine
