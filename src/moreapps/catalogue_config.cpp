// CatalogueConfig: reading config/catalogue.xml and the command line.
#include "src/moreapps/catalogue_config.h"

#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/net/uri.h"
#include "engine/resources/resources.h"

using engine::Log;

void CatalogueConfig::DefineOptions(engine::Options& options) {
    // Any other scheme (a file, say) is refused before the run starts: the screen only speaks HTTP.
    options.Define("catalogue", true, "URL", "the catalogue service and icon host of the more-apps screen",
                   {[](std::string_view value) { return engine::net::Uri::IsWebUrl(std::string(value)); },
                    "an http:// or https:// address"});
}

void CatalogueConfig::Configure(const engine::Options& options) {
    if (options.Has("catalogue")) OverrideAddress(options.Get("catalogue"));
}

std::string CatalogueConfig::CheckedAddress(std::string url, const char* what) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    if (url.empty()) return url;
    if (!engine::net::Uri::IsWebUrl(url)) {
        Log::Warning(Log::Cat("catalogue: the ", what, " address is not http or https and is ignored: '", url, "'"));
        return {};
    }
    return url;
}

CatalogueConfig::Values CatalogueConfig::Parse(std::string_view xml) {
    Values parsed;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    const pugi::xml_node root = document.child("catalogue");
    if (!result || !root) {
        Log::Warning(Log::Cat("catalogue: ", PATH, " is not a catalogue configuration (", result.description(), ")"));
        return parsed;
    }
    parsed.apiDomain = CheckedAddress(root.attribute("api").as_string(), "catalogue");
    parsed.resourcesDomain = CheckedAddress(root.attribute("resources").as_string(), "icon host");
    parsed.packageName = root.attribute("package").as_string();
    return parsed;
}

const CatalogueConfig::Values& CatalogueConfig::Get() {
    if (!values) {
        const std::optional<std::string> text = engine::Resources::LoadText(PATH);
        if (!text) Log::Warning(Log::Cat("catalogue: no ", PATH, " among the resources"));
        values = text ? Parse(*text) : Values{};
        if (!overrideAddress.empty()) {
            values->apiDomain = overrideAddress;
            values->resourcesDomain = overrideAddress;
        }
    }
    return *values;
}

void CatalogueConfig::OverrideAddress(std::string url) {
    overrideAddress = url.empty() ? std::string() : CheckedAddress(std::move(url), "--catalogue");
    values.reset();
}

void CatalogueConfig::Reload() { values.reset(); }
