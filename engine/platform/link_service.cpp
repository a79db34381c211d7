// LinkService: the check of a link and its hand-over to SDL.
#include "engine/platform/link_service.h"

#include <SDL.h>

#include <cctype>
#include <utility>

#include "engine/core/log.h"

namespace engine::platform {

namespace {

// The part after "scheme://" when the scheme is http or https (any case); empty otherwise.
std::string_view AfterWebScheme(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() < scheme.size()) continue;
        bool same = true;
        for (size_t i = 0; i < scheme.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(url[i])) == scheme[i];
        }
        if (same) return url.substr(scheme.size());
    }
    return {};
}

bool HasOnlyPrintableCharacters(std::string_view url) {
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) return false;  // blanks and control characters
    }
    return true;
}

}  // namespace

bool LinkService::IsAllowed(std::string_view url) {
    if (!HasOnlyPrintableCharacters(url)) return false;
    const std::string_view rest = AfterWebScheme(url);
    // A host is needed: "https://" alone or "https:///path" opens nothing sensible.
    return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
}

bool LinkService::Open(std::string_view url) {
    if (!IsAllowed(url)) {
        Log::Warning(Log::Cat("link refused (only http and https links are opened): '", url, "'"));
        return false;
    }
    const std::string text(url);
    return opener ? opener(text) : SystemOpen(text);
}

void LinkService::SetOpener(Opener replacement) { opener = std::move(replacement); }

bool LinkService::SystemOpen(const std::string& url) {
    // Without a window there is no desktop session to show a browser in.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        Log::Info(Log::Cat("link not opened in a run without a window: ", url));
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(Log::Cat("link could not be opened: ", url, " (", SDL_GetError(), ")"));
        return false;
    }
    Log::Info(Log::Cat("link opened: ", url));
    return true;
}

}  // namespace engine::platform
