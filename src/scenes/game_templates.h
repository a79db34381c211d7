// GameTemplates: registers the game's object templates: the application-state object, the audio
// manager and the note.
#pragma once

class GameTemplates {
public:
    static void RegisterAll();
};
