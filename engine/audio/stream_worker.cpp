#include "engine/audio/stream_worker.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
// A ring lasts seconds; waking this often keeps it near full with room to spare on a busy machine.
constexpr auto IDLE_WAIT = std::chrono::milliseconds(20);
}  // namespace

StreamWorker::StreamWorker() : thread_([this] { Run(); }) {}

StreamWorker::~StreamWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::shared_ptr<AudioStream> StreamWorker::Open(const std::filesystem::path& file, int64_t clipFrames, int channels,
                                                int64_t startFrame) {
    auto stream = std::make_shared<AudioStream>(file, clipFrames, channels, startFrame);
    {
        std::lock_guard lock(mutex_);
        streams_.push_back(stream);
        ++requests_;
    }
    wake_.notify_one();
    return stream;
}

int StreamWorker::openStreams() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(streams_.size());
}

bool StreamWorker::AllReady(int frames) const {
    return std::all_of(streams_.begin(), streams_.end(),
                       [frames](const auto& s) { return s->closed() || s->Ready(frames); });
}

void StreamWorker::WaitReady(int frames) {
    std::unique_lock lock(mutex_);
    while (!AllReady(frames)) {
        const uint64_t pass = passes_;
        ++requests_;
        wake_.notify_one();
        filled_.wait(lock, [&] { return passes_ != pass || stopping_; });
        if (stopping_) return;
    }
}

void StreamWorker::Run() {
    std::vector<std::shared_ptr<AudioStream>> work;
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        const uint64_t seen = requests_;
        std::erase_if(streams_, [](const auto& s) { return s->closed(); });
        work = streams_;
        lock.unlock();
        // Decoding runs without the lock, so the game thread can open streams meanwhile.
        bool wrote = false;
        for (const auto& stream : work) wrote |= stream->Fill() > 0;
        work.clear();  // a closed stream's last owner may be this list: its file closes here
        lock.lock();
        ++passes_;
        filled_.notify_all();
        if (!wrote) wake_.wait_for(lock, IDLE_WAIT, [&] { return stopping_ || requests_ != seen; });
    }
}

}  // namespace engine
