// Log: which lines reach the terminal at each echo level, and that every line is kept whatever
// is printed.
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/audio/alsa_error_log.h"

using engine::Log;
using engine::LogLevel;

namespace {

// Restores the process-wide echo settings a test changes.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    void TearDown() override {
        Log::SetEchoLevel(Log::DEFAULT_ECHO_LEVEL);
        Log::SetEcho(false);
        Log::Clear();
    }
};

// What one line of `level` prints to stderr and stdout.
std::string Printed(LogLevel level, const char* text) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Write(level, text);
    return testing::internal::GetCapturedStdout() + "|" + testing::internal::GetCapturedStderr();
}

}  // namespace

TEST_F(LogTest, ByDefaultOnlyWarningsAndErrorsArePrintedButEveryLineIsKept) {
    Log::SetEcho(true);
    Log::SetEchoLevel(Log::DEFAULT_ECHO_LEVEL);
    struct Case {
        LogLevel level;
        const char* quiet;    // printed at the default level
        const char* verbose;  // printed with --verbose
    };
    const Case cases[] = {
        {LogLevel::Debug, "|", "debug: x\n|"},
        {LogLevel::Info, "|", "x\n|"},
        {LogLevel::Warning, "|warning: x\n", "|warning: x\n"},
        {LogLevel::Error, "|error: x\n", "|error: x\n"},
    };
    for (const Case& c : cases) {
        Log::SetEchoLevel(Log::DEFAULT_ECHO_LEVEL);
        EXPECT_EQ(Printed(c.level, "x"), c.quiet) << static_cast<int>(c.level);
        Log::SetEchoLevel(LogLevel::Debug);
        EXPECT_EQ(Printed(c.level, "x"), c.verbose) << static_cast<int>(c.level);
    }
    EXPECT_EQ(Log::Count("x"), 8) << "printed or not, every line is kept for tests";
    Log::SetEcho(false);
    EXPECT_EQ(Printed(LogLevel::Error, "y"), "|");
}

TEST_F(LogTest, AnAlsaMessageBecomesOneDebugLineWithItsPlace) {
    Log::SetEcho(false);
    engine::AlsaErrorLog::Handle("confmisc.c", 855, "parse_card", 0, "cannot find card '%s'", "0");
    engine::AlsaErrorLog::Handle(nullptr, 1, nullptr, -2, nullptr);
    ASSERT_EQ(Log::Entries().size(), 2u);
    EXPECT_EQ(Log::Entries()[0].level, LogLevel::Debug);
    EXPECT_EQ(Log::Entries()[0].text, "ALSA: cannot find card '0' (confmisc.c:855, parse_card)");
    EXPECT_EQ(Log::Entries()[1].text, "ALSA:  (?:1, ?, error -2)") << "missing parts do not crash the handler";
}
