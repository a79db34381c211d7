// OrvaneExtension: reading catalogue answers.
#include "src/moreapps/orvane_extension.h"

#include "engine/core/log.h"

pugi::xml_node OrvaneExtension::getResponseFromXml(pugi::xml_document& document, std::string_view xmlString) {
    const pugi::xml_parse_result result = document.load_buffer(xmlString.data(), xmlString.size());
    if (!result) throw CatalogueParseError(std::string("the answer is not XML: ") + result.description());
    return document.child("response");
}

std::string OrvaneExtension::RequiredText(const pugi::xml_node& parent, const char* name) {
    const pugi::xml_node node = parent.child(name);
    if (!node) throw CatalogueParseError(std::string("the answer has no ") + parent.name() + "/" + name);
    std::string text = node.text().as_string();
    if (text.size() > MAX_TEXT_BYTES) {
        engine::Log::Warning(engine::Log::Cat("catalogue: a ", name, " of ", text.size(), " bytes is cut to ",
                                              MAX_TEXT_BYTES));
        text = Utf8Prefix(text, MAX_TEXT_BYTES);
    }
    return text;
}

std::string OrvaneExtension::Utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    size_t end = maxBytes;
    // Never end inside a character: step back over continuation bytes (10xxxxxx).
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return std::string(text.substr(0, end));
}

std::optional<StoreInfo> OrvaneExtension::ChooseStore(const pugi::xml_node& stores) {
    for (const pugi::xml_node entry : stores.children()) {
        if (entry.type() != pugi::node_element) continue;
        StoreInfo store(RequiredText(entry, "StoreName"), RequiredText(entry, "StoreLink"));
        if (store.StoreType() == StoreTypes::GOOGLE_PLAY) return store;
    }
    return std::nullopt;
}
