// The three ways to play a level: the career's stages, free play and the demo that plays itself.
#pragma once

enum class GameModes { Career = 0, FreePlay = 1, Demo = 2 };
