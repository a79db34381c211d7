// Achievement: one achievement of the game services, the threshold table of its group and which
// of its steps were accepted by the service in this run. Not stored: every run reports reached
// achievements once more.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Achievement {
public:
    enum class Kind { Points = 0, Hours = 1, Levels = 2, FailedStages = 3, MissCombo = 4 };

    Kind kind = Kind::Points;
    std::string id;                // the service id
    std::vector<int> progressTab;  // the whole threshold table of the group
    std::vector<bool> completed;   // same length as progressTab, all false at construction

    Achievement() = default;
    Achievement(std::string id, std::vector<int> progressTab, Kind kind);

    // A report's answer comes back in a later frame; by then this object may have been moved or
    // destroyed. The token says whether the object the answer was meant for is still there.
    Achievement(const Achievement& other);
    Achievement& operator=(const Achievement& other);
    Achievement(Achievement&& other) noexcept;
    Achievement& operator=(Achievement&& other) noexcept;
    ~Achievement();

    std::weak_ptr<bool> AliveToken() const { return alive; }

private:
    void RenewToken();
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
