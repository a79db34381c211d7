// Log: the engine's diagnostics. Every line is printed to the terminal (unless echo is off) and
// kept in memory so tests can read what the game reported.
#pragma once

#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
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
    static void SetEcho(bool on);

private:
    static constexpr size_t MAX_KEPT = 20000;  // a long run keeps its latest lines only
    static inline std::mutex mutex;
    static inline std::vector<LogEntry> entries;
    static inline bool echo = true;
};

}  // namespace engine
