// JsonLinesAnalytics: the desktop analytics service. Each event is appended to a file as one JSON
// line and flushed at once, e.g.
//   {"time":"2024-05-01T10:00:00Z","event":"gameStart","entries":{"level":3}}
// A file that has reached MAX_BYTES becomes FILE_NAME.1 (the one before it is dropped) and a new
// file begins, so the events of years of play take at most twice MAX_BYTES.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/platform/analytics_service.h"

namespace engine::platform {

class JsonLinesAnalytics : public AnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr std::uintmax_t MAX_BYTES = 1024 * 1024;

    explicit JsonLinesAnalytics(std::filesystem::path file);

    void RecordEvent(std::string_view name, std::string_view entry, long long value) override;

    const std::filesystem::path& file() const { return path; }

private:
    std::filesystem::path path;
    bool warned = false;  // one warning for a file that cannot be written, not one per event
};

}  // namespace engine::platform
