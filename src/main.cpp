// Drumfall: the program. Registers the game's scenes and templates and hands over to the engine.
#include <cstdio>

#include "engine/app/application.h"
#include "src/devices/device_input.h"
#include "src/practice/practice_start.h"
#include "src/scenes/command_line_start.h"
#include "src/scenes/scene_registry.h"
#include "src/songs/custom_song_player.h"
#include "src/songs/songs_command.h"

int main(int argc, char** argv) {
    engine::GameDescription game;
    game.app = {"drumfall", "Drumfall"};
    game.resourceRoots = {DRUMFALL_GENERATED_DIR, DRUMFALL_ASSETS_DIR};
    game.title = "Drumfall, a rhythm drum game";
    game.firstScene = SceneRegistry::FIRST_SCENE;
    game.noDisplayScene = "Level1Garage";  // plays stage 1 as a demo, a line per second
    game.defineOptions = SceneRegistry::DefineOptions;
    game.registerContent = SceneRegistry::RegisterAll;
    game.started = [](const engine::Options& options) {
        DeviceInput::Begin(options);
        CustomSongPlayer::Begin(options);
        CommandLineStart::Begin(PracticeStart::Begin(options));
    };
    game.headlessSummary = CommandLineStart::PrintSummary;
    game.runCommand = [](const engine::Options& options) -> std::optional<int> {
        if (std::optional<std::string> refused = CommandLineStart::Refused(options)) {
            std::fprintf(stderr, "drumfall: %s\n(see --help)\n", refused->c_str());
            return 2;
        }
        return SongsCommand::RunIfAsked(options);
    };
    return engine::Application::Run(argc, argv, game);
}
