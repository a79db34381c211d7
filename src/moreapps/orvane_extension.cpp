// OrvaneExtension: reading catalogue answers.
#include "src/moreapps/orvane_extension.h"

pugi::xml_node OrvaneExtension::getResponseFromXml(pugi::xml_document& document, std::string_view xmlString) {
    const pugi::xml_parse_result result = document.load_buffer(xmlString.data(), xmlString.size());
    if (!result) throw CatalogueParseError(std::string("the answer is not XML: ") + result.description());
    return document.child("response");
}

std::string OrvaneExtension::RequiredText(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) throw CatalogueParseError(std::string("the answer has no ") + parent.name() + "/" + name);
    return node.text().as_string();
}

std::optional<StoreInfo> OrvaneExtension::ChooseStore(const pugi::xml_node& stores) {
    for (const pugi::xml_node entry : stores.children()) {
        if (entry.type() != pugi::node_element) continue;
        StoreInfo store(RequiredText(entry, "StoreName"), RequiredText(entry, "StoreLink"));
        if (store.StoreType() == StoreTypes::GOOGLE_PLAY) return store;
    }
    return std::nullopt;
}
