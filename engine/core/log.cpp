#include "engine/core/log.h"

#include <cstdio>

namespace engine {

const char* Log::Tag(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex);
    if (entries.size() >= MAX_KEPT) entries.erase(entries.begin(), entries.begin() + MAX_KEPT / 2);
    entries.push_back({level, std::string(text)});
    if (!echo || level < echoLevel) return;
    // Problems go to stderr so they stay visible when the progress lines on stdout are piped away.
    std::FILE* stream = level >= LogLevel::Warning ? stderr : stdout;
    std::fprintf(stream, "%s%.*s\n", Tag(level), static_cast<int>(text.size()), text.data());
    std::fflush(stream);
}

std::vector<LogEntry> Log::Entries() {
    std::lock_guard<std::mutex> lock(mutex);
    return entries;
}

int Log::Count(std::string_view fragment) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& e : entries) n += e.text.find(fragment) != std::string::npos;
    return n;
}

int Log::Count(LogLevel level, std::string_view fragment) {
    std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& e : entries) n += e.level == level && e.text.find(fragment) != std::string::npos;
    return n;
}

void Log::Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    entries.clear();
}

void Log::SetEcho(bool on) {
    std::lock_guard<std::mutex> lock(mutex);
    echo = on;
}

void Log::SetEchoLevel(LogLevel lowest) {
    std::lock_guard<std::mutex> lock(mutex);
    echoLevel = lowest;
}

LogLevel Log::EchoLevel() {
    std::lock_guard<std::mutex> lock(mutex);
    return echoLevel;
}

bool Log::Echoes(LogLevel level) {
    std::lock_guard<std::mutex> lock(mutex);
    return echo && level >= echoLevel;
}

}  // namespace engine
