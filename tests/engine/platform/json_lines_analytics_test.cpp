// The desktop analytics service appends one JSON line per event.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/json_lines_analytics.h"
#include "tests/support/engine_test.h"

using engine::platform::JsonLinesAnalytics;

namespace {

class JsonLinesAnalyticsTest : public EngineTest {};

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string WithoutTime(const std::string& line) {
    // {"time":"2024-05-01T10:00:00Z", ...
    const size_t comma = line.find(',');
    if (comma == std::string::npos) return line;
    std::string rest = "{";
    rest += line.substr(comma + 1);
    return rest;
}

TEST_F(JsonLinesAnalyticsTest, AppendsOneEscapedLinePerEvent) {
    const auto file = dataDir / "sub" / JsonLinesAnalytics::FILE_NAME;
    {
        JsonLinesAnalytics analytics(file);
        analytics.RecordEvent("gameStart", "level", 3);
    }
    JsonLinesAnalytics analytics(file);  // a later run appends
    analytics.RecordEvent("odd \"name\"\n", "level", -1);
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("{\"time\":\"", 0), 0u);
    EXPECT_EQ(WithoutTime(lines[0]), "{\"event\":\"gameStart\",\"entries\":{\"level\":3}}");
    EXPECT_EQ(WithoutTime(lines[1]), "{\"event\":\"odd \\\"name\\\"\\n\",\"entries\":{\"level\":-1}}");
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenWarnsOnce) {
    std::filesystem::create_directories(dataDir / "blocked");
    JsonLinesAnalytics analytics(dataDir / "blocked");  // a directory, not a file
    analytics.RecordEvent("gameOver", "level", 1);
    analytics.RecordEvent("gameOver", "level", 1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "analytics: cannot write"), 1);
}

// A full file is moved aside whole and a new one begun; only the last one moved aside is kept.
TEST_F(JsonLinesAnalyticsTest, AFullFileIsRotatedKeepingOneOlder) {
    const auto file = dataDir / JsonLinesAnalytics::FILE_NAME;
    auto older = file;
    older += ".1";
    JsonLinesAnalytics analytics(file);
    for (char fill : {'a', 'b'}) {
        std::ofstream(file, std::ios::binary) << std::string(JsonLinesAnalytics::MAX_BYTES, fill);
        analytics.RecordEvent("gameStart", "level", 1);
        ASSERT_EQ(Lines(file).size(), 1u) << fill;
        EXPECT_EQ(std::filesystem::file_size(older), JsonLinesAnalytics::MAX_BYTES) << fill;
        EXPECT_EQ(Lines(older)[0][0], fill);
    }
    analytics.RecordEvent("gameStart", "level", 2);
    EXPECT_EQ(Lines(file).size(), 2u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        files += entry.path().filename().string().starts_with(JsonLinesAnalytics::FILE_NAME);
    EXPECT_EQ(files, 2);
}

}  // namespace
