#include "engine/render/scene_shown_signal.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace engine {

void SceneShownSignal::Open() {
    fd_ = -1;
    reported_.clear();
    const char* value = std::getenv(VARIABLE);
    if (!value) return;
    int fd = -1;
    const char* end = value + std::strlen(value);
    const auto [rest, error] = std::from_chars(value, end, fd);
    if (error != std::errc() || rest != end || fd < 3 || fcntl(fd, F_GETFD) == -1) return;
    fd_ = fd;
}

void SceneShownSignal::FrameShown(const std::string& scene) {
    if (fd_ < 0 || scene == reported_) return;
    reported_ = scene;
    const std::string line = scene + "\n";
    // A watcher that went away must not end the game: the broken pipe's signal is held back and
    // taken away again, and the failed write closes the signal.
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = write(fd_, line.data(), line.size());
    if (written < 0 && errno == EPIPE) {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (written != static_cast<ssize_t>(line.size())) fd_ = -1;
}

}  // namespace engine
