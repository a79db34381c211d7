#include "engine/resources/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

// The descriptor still names the folder's lock file: a test or a player may have deleted the folder
// and made it anew, and a lock on the deleted file would keep nobody out.
bool FolderLock::StillHolds(const fs::path& dir) const {
    if (fd_ < 0 || dir != dir_) return false;
    struct stat held {};
    struct stat onDisk {};
    if (fstat(fd_, &held) != 0 || stat((dir / FILE_NAME).c_str(), &onDisk) != 0) return false;
    return held.st_dev == onDisk.st_dev && held.st_ino == onDisk.st_ino;
}

FolderLock::State FolderLock::Acquire(const fs::path& dir) {
    if (state_ == State::Held && StillHolds(dir)) return state_;
    Release();
    dir_ = dir;
    fd_ = ::open((dir / FILE_NAME).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        state_ = State::Unavailable;
        return state_;
    }
    int result = 0;
    do {
        result = flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Held;
        return state_;
    }
    state_ = errno == EWOULDBLOCK ? State::Busy : State::Unavailable;
    ::close(fd_);
    fd_ = -1;
    return state_;
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the flock
    fd_ = -1;
    state_ = State::None;
    dir_.clear();
}

}  // namespace engine
