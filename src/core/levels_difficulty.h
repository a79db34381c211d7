// The two difficulties. The game controller holds the one being played; the tables, the chart
// builder, the saved results and the content generator take it as a value.
#pragma once

enum class LevelsDifficulty { NORMAL = 0, HARD = 1 };

constexpr bool IsHard(LevelsDifficulty difficulty) { return difficulty == LevelsDifficulty::HARD; }
