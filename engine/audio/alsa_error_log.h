// AlsaErrorLog: sends the ALSA library's own error printing into the engine's log. On a machine
// without a sound card ALSA prints several lines of its own to stderr while SDL probes for a
// device, ahead of the game's one clear warning; routed here they become debug lines that
// `--verbose` shows. The library is reached with dlopen, so a system without ALSA (Android, a
// minimal container) simply keeps its default behaviour.
#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

class AlsaErrorLog {
public:
    // Installs the handler once; later calls do nothing. False when ALSA is not present.
    static bool Install();
    static bool installed() { return installed_; }
    // Messages ALSA reported from a thread other than the one that installed the handler. They are
    // dropped, not logged: that thread may be the real-time audio thread, which must not lock.
    static uint64_t droppedMessages() { return dropped_.load(std::memory_order_relaxed); }

    // The handler itself, public so a test can call it without a sound library.
    static void Handle(const char* file, int line, const char* function, int err, const char* format, ...);

private:
    static inline bool tried_ = false;
    static inline bool installed_ = false;
    static inline std::atomic<uint64_t> dropped_{0};
};

}  // namespace engine
