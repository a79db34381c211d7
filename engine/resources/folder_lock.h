// FolderLock: an advisory lock (flock) on a lock file inside a data folder, so that only one copy
// of the program writes that folder's store at a time. The lock goes with the process: a crashed
// copy never leaves the folder locked.
#pragma once

#include <filesystem>

namespace engine {

class FolderLock {
public:
    enum class State {
        None,       // not asked for yet, or released
        Held,       // this process is the folder's one writer
        Busy,       // another process holds it
        Unavailable // the lock file cannot be made (a read-only folder, for one)
    };

    FolderLock() = default;
    ~FolderLock() { Release(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock of `dir` without waiting. Asking again for the folder already held keeps it.
    State Acquire(const std::filesystem::path& dir);
    void Release();
    State state() const { return state_; }

    static constexpr const char* FILE_NAME = "preferences.lock";

private:
    bool StillHolds(const std::filesystem::path& dir) const;

    int fd_ = -1;
    std::filesystem::path dir_;
    State state_ = State::None;
};

}  // namespace engine
