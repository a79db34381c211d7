// StreamWorker: the thread that keeps every open AudioStream's ring filled. It wakes when a stream
// is added and a few times per ring's length otherwise, decodes what fits, and drops the streams
// the game thread has closed (their files are closed here, off the game and audio threads).
//
// The headless device renders on the game thread and must hear the same mix on every run, so it
// calls WaitReady before each block: that waits until every stream holds the block's frames.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace engine {

class StreamWorker {
public:
    StreamWorker();
    ~StreamWorker();
    StreamWorker(const StreamWorker&) = delete;
    StreamWorker& operator=(const StreamWorker&) = delete;

    // Game thread: a new stream of `file` from clip frame `startFrame`, filled from now on.
    std::shared_ptr<AudioStream> Open(const std::filesystem::path& file, int64_t clipFrames, int channels,
                                      int64_t startFrame);
    // Blocks until every open stream can give `frames` frames (headless rendering only).
    void WaitReady(int frames);
    int openStreams() const;

private:
    void Run();
    bool AllReady(int frames) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;    // new work for the worker
    std::condition_variable filled_;  // a pass of the worker ended
    std::vector<std::shared_ptr<AudioStream>> streams_;
    uint64_t passes_ = 0;
    uint64_t requests_ = 0;  // streams opened and waits begun: reasons to run a pass at once
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
