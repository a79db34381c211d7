#include "engine/core/log.h"

#include <cstdio>

namespace engine {

void Log::Write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex);
    if (entries.size() >= MAX_KEPT) entries.erase(entries.begin(), entries.begin() + MAX_KEPT / 2);
    entries.push_back({level, std::string(text)});
    if (!echo) return;
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(stream, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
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

}  // namespace engine
