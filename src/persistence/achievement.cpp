#include "src/persistence/achievement.h"

#include <utility>

Achievement::Achievement(std::string achievementId, std::vector<int> thresholds, Kind achievementKind)
    : kind(achievementKind),
      id(std::move(achievementId)),
      progressTab(std::move(thresholds)),
      completed(progressTab.size(), false) {}

// Copies and moves take the data but not the token: a pending answer stays bound to the object it
// was sent for, and is dropped once that object is gone or holds another achievement.
Achievement::Achievement(const Achievement& other)
    : kind(other.kind), id(other.id), progressTab(other.progressTab), completed(other.completed) {}

Achievement& Achievement::operator=(const Achievement& other) {
    if (this == &other) return *this;
    RenewToken();
    kind = other.kind;
    id = other.id;
    progressTab = other.progressTab;
    completed = other.completed;
    return *this;
}

Achievement::Achievement(Achievement&& other) noexcept
    : kind(other.kind),
      id(std::move(other.id)),
      progressTab(std::move(other.progressTab)),
      completed(std::move(other.completed)) {}

Achievement& Achievement::operator=(Achievement&& other) noexcept {
    if (this == &other) return *this;
    RenewToken();
    kind = other.kind;
    id = std::move(other.id);
    progressTab = std::move(other.progressTab);
    completed = std::move(other.completed);
    return *this;
}

Achievement::~Achievement() { *alive = false; }

// The object now stands for another achievement: answers sent for the old one are dropped.
void Achievement::RenewToken() {
    *alive = false;
    alive = std::make_shared<bool>(true);
}
