#include "engine/platform/json_lines_analytics.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/utc_now.h"

namespace engine::platform {

namespace {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (u < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}


}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : path(std::move(file)) {}

void JsonLinesAnalytics::RecordEvent(std::string_view name, std::string_view entry, long long value) {
    std::string line = "{\"time\":";
    AppendJsonString(line, UtcNow());
    line += ",\"event\":";
    AppendJsonString(line, name);
    line += ",\"entries\":{";
    AppendJsonString(line, entry);
    line += ':';
    line += std::to_string(value);
    line += "}}\n";

    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (std::filesystem::file_size(path, ec) >= MAX_BYTES && !ec) {
        std::filesystem::path older = path;
        older += ".1";
        std::filesystem::rename(path, older, ec);
    }
    std::FILE* out = std::fopen(path.c_str(), "ab");
    const bool written = out && std::fwrite(line.data(), 1, line.size(), out) == line.size();
    const bool closed = out && std::fclose(out) == 0;
    if (written && closed) return;
    if (!warned) Log::Warning(Log::Cat("analytics: cannot write ", path.string()));
    warned = true;
}

}  // namespace engine::platform
