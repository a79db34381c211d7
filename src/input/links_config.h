// LinksConfig: the store and social links of the game, read once from the configuration file
// "config/links.xml" among the resources. Each link has a name ("RATE_US_LINK",
// "EXTERNAL_AD_LINK", "FACEBOOK_LINK", ...) and an http or https address; an entry of any other
// kind is dropped with a warning, so what Get hands out is always fit for the link service.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"

class LinksConfig {
public:
    static constexpr const char* PATH = "config/links.xml";

    // The link of that name; empty (with one warning per name) when the file lacks it.
    static std::string Get(std::string_view name);
    // Forgets what was read, so the next Get reads the file again (tests, a change of resources).
    static void Reload();
    // Reads links from XML text; entries without a name or with a link that is not http or https
    // are skipped with a warning. Nothing (and one warning) for text that is not the document.
    static std::map<std::string, std::string, std::less<>> Parse(std::string_view xml);

private:
    static const std::map<std::string, std::string, std::less<>>& Links();

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::optional<std::map<std::string, std::string, std::less<>>> links;
        std::set<std::string, std::less<>> reportedMissing;
    };
    static inline std::optional<std::map<std::string, std::string, std::less<>>>& links = engine::Context<State>().links;
    static inline std::set<std::string, std::less<>>& reportedMissing = engine::Context<State>().reportedMissing;
};
