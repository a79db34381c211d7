// AppIdentity: who the running program is, as the game tells the engine before anything starts
// (the way a platform layer is handed an organisation and an application name). The engine writes
// no program name of its own: the data folder, the window's title and the notices it draws take
// them from here.
#pragma once

#include <string>

namespace engine {

struct AppIdentity {
    // The name of the program's data folder: $XDG_DATA_HOME/<folder>, ~/.local/share/<folder>.
    std::string folder = "engine-game";
    // The program's name as players read it: the window's title, the notices' texts.
    std::string name = "Game";

    static const AppIdentity& Current();
    static void Set(AppIdentity identity);
};

}  // namespace engine
