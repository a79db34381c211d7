// BonusesKind: the bonuses a player can win for the next stage by watching a rewarded video.
#pragma once

enum class BonusesKind { None = 0, AutoPlayer = 1, ComboBooster = 2, MoreMisses = 3, MoreMoreMisses = 4 };
