// RewardKind: what a rewarded video pays for: the rescue of a lost stage or the bonus offered at
// stage choice.
#pragma once

enum class RewardKind { Rescue = 0, Bonuses = 1 };
