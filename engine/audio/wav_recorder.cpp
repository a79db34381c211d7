#include "engine/audio/wav_recorder.h"

#include <sndfile.h>

#include "engine/audio/audio_format.h"

namespace engine {

bool WavRecorder::Open(const std::filesystem::path& file, std::string& error) {
    Close();
    SF_INFO info{};
    info.samplerate = SAMPLE_RATE;
    info.channels = OUTPUT_CHANNELS;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    file_ = sf_open(file.string().c_str(), SFM_WRITE, &info);
    if (!file_) {
        error = sf_strerror(nullptr);
        return false;
    }
    // The peak chunk carries the time of writing; without it the same sound gives the same file.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    frames_ = 0;
    lost_ = 0;
    return true;
}

void WavRecorder::Write(const float* interleaved, int64_t frames) {
    if (!file_ || frames <= 0) return;
    const sf_count_t written = sf_writef_float(file_, interleaved, frames);
    frames_ += written;
    lost_ += frames - written;  // a full disk: the recording is incomplete
}

void WavRecorder::Close() {
    if (!file_) return;
    sf_close(file_);
    file_ = nullptr;
}

}  // namespace engine
