// LinksConfig: reading config/links.xml.
#include "src/input/links_config.h"

#include <pugixml.hpp>

#include "engine/core/log.h"
#include "engine/platform/link_service.h"
#include "engine/resources/resources.h"

using engine::Log;

std::map<std::string, std::string, std::less<>> LinksConfig::Parse(std::string_view xml) {
    std::map<std::string, std::string, std::less<>> found;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    const pugi::xml_node root = document.child("links");
    if (!parsed || !root) {
        Log::Warning(Log::Cat("links: ", PATH, " is not a links document (", parsed.description(), ")"));
        return found;
    }
    for (const pugi::xml_node link : root.children("link")) {
        const std::string name = link.attribute("name").as_string();
        const std::string url = link.attribute("url").as_string();
        if (name.empty()) {
            Log::Warning("links: an entry without a name is skipped");
            continue;
        }
        if (!engine::platform::LinkService::IsAllowed(url)) {
            Log::Warning(Log::Cat("links: ", name, " is skipped, its link is not http or https: '", url, "'"));
            continue;
        }
        found[name] = url;
    }
    return found;
}

const std::map<std::string, std::string, std::less<>>& LinksConfig::Links() {
    if (!links) {
        const std::optional<std::string> text = engine::Resources::LoadText(PATH);
        links = text ? Parse(*text) : std::map<std::string, std::string, std::less<>>{};
    }
    return *links;
}

std::string LinksConfig::Get(std::string_view name) {
    const auto& all = Links();
    if (auto it = all.find(name); it != all.end()) return it->second;
    if (!reportedMissing.contains(name)) {
        reportedMissing.emplace(name);
        Log::Warning(Log::Cat("links: no link named ", name, " in ", PATH));
    }
    return {};
}

void LinksConfig::Reload() {
    links.reset();
    reportedMissing.clear();
}
