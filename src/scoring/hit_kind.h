// HitKind: the four judgements of a tap, worst first.
#pragma once

enum class HitKind { Miss = 0, Good = 1, Brilliant = 2, Perfect = 3 };

// The judgement's name as the displays and the events log write it.
constexpr const char* HitKindName(HitKind kind) {
    switch (kind) {
        case HitKind::Good: return "Good";
        case HitKind::Brilliant: return "Brilliant";
        case HitKind::Perfect: return "Perfect";
        case HitKind::Miss: break;
    }
    return "Miss";
}
