#include "engine/audio/realtime_null_device.h"

#include <chrono>
#include <system_error>

namespace engine {

bool RealtimeNullDevice::Start(std::string& error) {
    block_.assign(static_cast<size_t>(renderer_.blockFrames()) * OUTPUT_CHANNELS, 0.0f);
    running_ = true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        running_ = false;
        error = e.what();
        return false;
    }
    return true;
}

void RealtimeNullDevice::Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

void RealtimeNullDevice::Run() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(renderer_.blockFrames()) / SAMPLE_RATE));
    auto next = Clock::now();
    while (running_.load(std::memory_order_relaxed)) {
        clock_.Mark(renderer_.renderedFrames() + renderer_.blockFrames());
        renderer_.RenderBlock(block_.data());
        if (tap_) tap_->Write(block_.data(), block_.size());
        next += period;
        const auto now = Clock::now();
        // After a long stall (a suspended machine) the clock goes on from now instead of
        // rendering the missed blocks in a burst.
        if (now - next > std::chrono::seconds(1)) next = now;
        std::this_thread::sleep_until(next);
    }
}

}  // namespace engine
