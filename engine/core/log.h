// Log: the engine's diagnostics. Every line is kept in memory so tests can read what the game
// reported; lines at or above the echo level are printed to the terminal as well. By default only
// warnings and errors are printed, so a normal run stays quiet; `--verbose` prints everything.
#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_context.h"

namespace engine {

// Ordered from least to most severe: the echo level compares against this order.
enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static constexpr LogLevel DEFAULT_ECHO_LEVEL = LogLevel::Warning;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Joins its arguments with operator<<, so callers need no formatting library.
    template <class... Args>
    static std::string Cat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }

    static void Write(LogLevel level, std::string_view text);
    static std::vector<LogEntry> Entries();
    // Number of kept lines containing `fragment` (at `level`, or any level when omitted).
    static int Count(std::string_view fragment);
    static int Count(LogLevel level, std::string_view fragment);
    static void Clear();
    // Off: nothing is printed; on: lines at the echo level and above are.
    static void SetEcho(bool on);
    static void SetEchoLevel(LogLevel lowest);
    static LogLevel EchoLevel();
    static bool Echoes(LogLevel level);
    // The tag a printed line of `level` starts with ("warning: "); empty for info.
    static const char* Tag(LogLevel level);

private:
    static constexpr size_t MAX_KEPT = 20000;  // a long run keeps its latest lines only
    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::mutex mutex;
        std::vector<LogEntry> entries;
        bool echo = true;
        LogLevel echoLevel = DEFAULT_ECHO_LEVEL;
    };
    static inline std::mutex& mutex = Context<State>().mutex;
    static inline std::vector<LogEntry>& entries = Context<State>().entries;
    static inline bool& echo = Context<State>().echo;
    static inline LogLevel& echoLevel = Context<State>().echoLevel;
};

}  // namespace engine
