// CatalogueConfig: where the catalogue service and the icon host are, and this game's package
// identifier, read once from "config/catalogue.xml" among the resources:
//   <catalogue api="https://..." resources="https://..." package="com.drumfall.game"/>
// `--catalogue URL` replaces both addresses (the catalogue server of tools/ serves both). An
// address that is not http or https is dropped with a warning: requests to it then fail at once,
// as with no network, and the screen shows its own list.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine_context.h"
#include "engine/core/options.h"

class CatalogueConfig {
public:
    static constexpr const char* PATH = "config/catalogue.xml";

    struct Values {
        std::string apiDomain;
        std::string resourcesDomain;
        std::string packageName;
    };

    static void DefineOptions(engine::Options& options);
    static void Configure(const engine::Options& options);

    static const Values& Get();
    // Parses the document; addresses lose a trailing "/". Refused values are left empty.
    static Values Parse(std::string_view xml);
    // Replaces both addresses (the command line, tests); an empty text goes back to the file's.
    static void OverrideAddress(std::string url);
    static void Reload();

private:
    static std::string CheckedAddress(std::string url, const char* what);

    // This part's fields in the engine context (engine/core/engine_context.h).
    struct State {
        std::optional<Values> values;
        std::string overrideAddress;
    };
    static inline std::optional<Values>& values = engine::Context<State>().values;
    static inline std::string& overrideAddress = engine::Context<State>().overrideAddress;
};
