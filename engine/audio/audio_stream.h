// AudioStream: one playing voice's view of a long clip that stays on disk. A worker thread decodes
// the file into a ring a few seconds ahead of the voice; the audio thread takes frames out of it.
// The ring is single-producer (the stream worker), single-consumer (the audio thread) and lock-free.
//
// A stream begins at one clip frame and runs on from there for ever, going round to frame 0 after
// the last one, so a looping voice never waits for a seek; a voice that does not loop simply stops
// reading at the end. Moving the playhead anywhere else takes a new stream (the voice table makes
// one for every start and seek), so the consumer never has to tell the producer where to go.
//
// When the consumer wants frames the producer has not decoded yet it hears silence for them and
// moves on regardless, so the voice stays locked to the DSP clock; the producer then skips what was
// missed.
#pragma once

#include <sndfile.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class AudioStream {
public:
    // Frames the ring holds ahead of the voice.
    static constexpr int64_t RING_FRAMES = 1 << 17;  // 2.7 s at 48 kHz
    // Frames the worker decodes at a time.
    static constexpr int CHUNK_FRAMES = 4096;

    // Game thread: allocates the ring. Nothing is opened or decoded until the worker's first Fill.
    AudioStream(std::filesystem::path file, int64_t clipFrames, int channels, int64_t startFrame);
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // --- worker thread ---
    // Decodes what fits into the ring; returns the frames written (0: full, closed or failed).
    int64_t Fill();

    // --- audio thread ---
    // Copies the next `frames` frames (interleaved, channels() wide) into `out`; frames that are
    // not decoded yet read as silence. The read position moves on by `frames` either way.
    void Read(float* out, int frames);
    // Moves the read position on by `frames` without copying (a silent voice keeps its place).
    void Skip(int64_t frames);
    // True when the next `frames` frames can be read (or the file failed and never will be).
    bool Ready(int frames) const;

    // --- any thread ---
    int channels() const { return channels_; }
    int64_t startFrame() const { return startFrame_; }
    int64_t buffered() const;
    bool failed() const { return failed_.load(std::memory_order_acquire); }
    uint64_t missedFrames() const { return missed_.load(std::memory_order_relaxed); }
    // The game thread is done with it; the worker drops it at its next pass.
    void Close() { closed_.store(true, std::memory_order_release); }
    bool closed() const { return closed_.load(std::memory_order_acquire); }

private:
    bool OpenFile();
    void SeekTo(int64_t clipFrame);
    int DecodeInto(float* out, int frames);

    const std::filesystem::path file_;
    const int64_t clipFrames_;
    const int channels_;  // 1 or 2: what the ring holds per frame
    const int64_t startFrame_;
    std::vector<float> ring_;
    std::vector<float> decode_;  // one chunk in the file's own channel count
    SNDFILE* sound_ = nullptr;
    int fileChannels_ = 0;
    int64_t decodeFrame_ = 0;  // clip frame the next decoded frame stands for
    alignas(64) std::atomic<int64_t> written_{0};  // stream frames written (producer)
    alignas(64) std::atomic<int64_t> read_{0};     // stream frames consumed (consumer)
    std::atomic<bool> failed_{false};
    std::atomic<bool> closed_{false};
    std::atomic<uint64_t> missed_{0};
};

}  // namespace engine
