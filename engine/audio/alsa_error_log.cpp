#include "engine/audio/alsa_error_log.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);

std::thread::id ownerThread;

}  // namespace

bool AlsaErrorLog::Install() {
    if (tried_) return installed_;
    tried_ = true;
    // The same soname SDL opens, so both share one library instance and one handler. The handle
    // is never closed: ALSA keeps calling the handler for as long as the process runs.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (!set) return false;
    ownerThread = std::this_thread::get_id();
    installed_ = set(&AlsaErrorLog::Handle) == 0;
    return installed_;
}

void AlsaErrorLog::Handle(const char* file, int line, const char* function, int err, const char* format, ...) {
    if (installed_ && std::this_thread::get_id() != ownerThread) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format ? format : "", args);
    va_end(args);
    Log::Debug(Log::Cat("ALSA: ", message, " (", file ? file : "?", ":", line, ", ", function ? function : "?",
                        err != 0 ? Log::Cat(", error ", err) : std::string(), ")"));
}

}  // namespace engine
