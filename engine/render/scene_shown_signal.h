// SceneShownSignal: tells a watching program (a benchmark, a launcher) when each scene's first
// frame has been put on the screen, whatever the log shows. The watcher passes the number of an
// inherited file descriptor in DRUMFALL_SHOWN_FD; the game writes the scene's name and a line
// break to it once per scene load, after the frame is presented. Without the variable it does
// nothing.
#pragma once

#include <string>

namespace engine {

class SceneShownSignal {
public:
    static constexpr const char* VARIABLE = "DRUMFALL_SHOWN_FD";

    // Reads the variable; a value that is not a descriptor number is ignored.
    void Open();
    // After a frame is presented: reports the active scene if it was not reported yet.
    void FrameShown(const std::string& scene);

private:
    int fd_ = -1;
    std::string reported_;
};

}  // namespace engine
