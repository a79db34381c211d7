// AnalyticsService: records named events with one integer entry ("gameStart", "level" = 3).
#pragma once

#include <string_view>

namespace engine::platform {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void RecordEvent(std::string_view name, std::string_view entry, long long value) = 0;
};

}  // namespace engine::platform
