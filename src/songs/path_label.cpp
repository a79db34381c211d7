#include "src/songs/path_label.h"

#include <algorithm>
#include <cstdlib>

#include "engine/render/text.h"

namespace fs = std::filesystem;

void PathLabel::FitEnd(engine::Text* label, const std::string& prefix, const std::string& text, float maxWidth) {
    label->text = prefix + text;
    if (label->PreferredSize().x <= maxWidth) return;
    const auto start = [&](size_t at) {  // on a character's first byte
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        return at;
    };
    const auto cut = [&](size_t from) {
        std::string shown = prefix;
        shown += "...";
        shown.append(text, from, std::string::npos);
        return shown;
    };
    size_t lo = 0, hi = text.size();  // bytes dropped from the front
    while (lo < hi) {
        const size_t mid = start((lo + hi) / 2);
        label->text = cut(mid);
        if (label->PreferredSize().x <= maxWidth) hi = mid;
        else lo = mid + 1;
    }
    label->text = cut(start(std::min(lo, text.size())));
}

std::string PathLabel::Shown(const fs::path& path) {
    const std::string text = path.string();
    const char* home = std::getenv("HOME");
    const std::string homeText = home && *home ? fs::path(home).lexically_normal().string() : std::string();
    if (homeText.empty() || homeText == "/" || text.rfind(homeText + "/", 0) != 0) return text;
    std::string shown = "~";
    shown.append(text, homeText.size(), std::string::npos);
    return shown;
}

void PathLabel::Fit(engine::Text* label, const std::string& prefix, const fs::path& path, float maxWidth) {
    FitEnd(label, prefix, Shown(path), maxWidth);
}
