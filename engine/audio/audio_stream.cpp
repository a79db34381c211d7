#include "engine/audio/audio_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/clip_decoder.h"

namespace engine {

namespace {
constexpr int64_t RING_MASK = AudioStream::RING_FRAMES - 1;
static_assert((AudioStream::RING_FRAMES & RING_MASK) == 0, "the ring size must be a power of two");
}  // namespace

AudioStream::AudioStream(std::filesystem::path file, int64_t clipFrames, int channels, int64_t startFrame)
    : file_(std::move(file)),
      clipFrames_(std::max<int64_t>(clipFrames, 1)),
      channels_(channels == 2 ? 2 : 1),
      startFrame_(std::clamp<int64_t>(startFrame, 0, clipFrames_) % clipFrames_),
      ring_(static_cast<size_t>(RING_FRAMES * channels_)) {}

AudioStream::~AudioStream() {
    if (sound_) sf_close(sound_);
}

bool AudioStream::OpenFile() {
    SF_INFO info{};
    sound_ = sf_open(file_.string().c_str(), SFM_READ, &info);
    if (!sound_) return false;
    if (info.channels <= 0) return false;
    fileChannels_ = info.channels;
    decode_.resize(static_cast<size_t>(CHUNK_FRAMES) * fileChannels_);
    SeekTo(startFrame_);
    return !failed();
}

void AudioStream::SeekTo(int64_t clipFrame) {
    decodeFrame_ = clipFrame % clipFrames_;
    if (sf_seek(sound_, decodeFrame_, SEEK_SET) < 0) failed_.store(true, std::memory_order_release);
}

// Decodes `frames` frames from decodeFrame_ on, going round to frame 0 after the clip's last frame.
// A file that runs dry before its stated length reads as silence up to it, so the clip keeps the
// length every voice and the game counted with.
int AudioStream::DecodeInto(float* out, int frames) {
    int done = 0;
    while (done < frames && !failed()) {
        const int n = static_cast<int>(std::min<int64_t>({frames - done, clipFrames_ - decodeFrame_, CHUNK_FRAMES}));
        const sf_count_t got = std::max<sf_count_t>(0, sf_readf_float(sound_, decode_.data(), n));
        float* dst = out + static_cast<size_t>(done) * channels_;
        for (sf_count_t i = 0; i < got; ++i) {
            const float* src = decode_.data() + i * fileChannels_;
            dst[i * channels_] = ClipDecoder::Bounded(src[0]);
            if (channels_ == 2) dst[i * 2 + 1] = ClipDecoder::Bounded(fileChannels_ > 1 ? src[1] : src[0]);
        }
        std::fill(dst + got * channels_, dst + static_cast<size_t>(n) * channels_, 0.0f);
        done += n;
        decodeFrame_ += n;
        if (decodeFrame_ >= clipFrames_) SeekTo(0);
    }
    return done;
}

int64_t AudioStream::Fill() {
    if (closed() || failed()) return 0;
    if (!sound_ && !OpenFile()) {
        failed_.store(true, std::memory_order_release);
        return 0;
    }
    int64_t w = written_.load(std::memory_order_relaxed);
    const int64_t r = read_.load(std::memory_order_acquire);
    if (r > w) {
        // The voice went past what was decoded (it heard silence there); carry on where it is now.
        SeekTo(decodeFrame_ + (r - w) % clipFrames_);
        w = r;
        written_.store(w, std::memory_order_release);
    }
    int64_t total = 0;
    while (!failed() && !closed()) {
        const int64_t space = RING_FRAMES - (w - read_.load(std::memory_order_acquire));
        if (space < std::min<int64_t>(CHUNK_FRAMES, RING_FRAMES / 4)) break;
        const int64_t at = w & RING_MASK;
        const int n = static_cast<int>(std::min<int64_t>({space, RING_FRAMES - at, CHUNK_FRAMES}));
        DecodeInto(ring_.data() + at * channels_, n);
        w += n;
        total += n;
        written_.store(w, std::memory_order_release);
    }
    return total;
}

void AudioStream::Read(float* out, int frames) {
    const int64_t r = read_.load(std::memory_order_relaxed);
    const int64_t w = written_.load(std::memory_order_acquire);
    const int available = static_cast<int>(std::clamp<int64_t>(w - r, 0, frames));
    const int64_t at = r & RING_MASK;
    const int first = static_cast<int>(std::min<int64_t>(available, RING_FRAMES - at));
    std::memcpy(out, ring_.data() + at * channels_, static_cast<size_t>(first) * channels_ * sizeof(float));
    std::memcpy(out + static_cast<size_t>(first) * channels_, ring_.data(),
                static_cast<size_t>(available - first) * channels_ * sizeof(float));
    std::fill(out + static_cast<size_t>(available) * channels_, out + static_cast<size_t>(frames) * channels_, 0.0f);
    if (available < frames) missed_.fetch_add(static_cast<uint64_t>(frames - available), std::memory_order_relaxed);
    read_.store(r + frames, std::memory_order_release);
}

void AudioStream::Skip(int64_t frames) {
    read_.store(read_.load(std::memory_order_relaxed) + frames, std::memory_order_release);
}

int64_t AudioStream::buffered() const {
    return std::max<int64_t>(0, written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

bool AudioStream::Ready(int frames) const {
    return failed() || buffered() >= std::min<int64_t>(frames, RING_FRAMES / 2);
}

}  // namespace engine
