// OrvaneExtension: the base of the components that fetch the maker's catalogue and keep
// something from it (the installed-apps tracker). It holds the readiness flags and the helpers
// that read a catalogue answer: the document's `response` element, the texts of its children,
// and the choice of the store entry this game links to.
#pragma once

#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "src/moreapps/errors.h"
#include "src/moreapps/store_info.h"

// A catalogue answer that cannot be read: malformed, or without an element that is read.
class CatalogueParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class OrvaneExtension : public engine::Component {
public:
    bool IsReady() const { return isReady; }

    virtual void UpdateAsync(ResponseFormat format) = 0;
    virtual void ParseXML(std::string_view xmlString) = 0;
    virtual void SaveToPrefs() = 0;

    // The `response` element of the text parsed into `document`; an empty node when there is
    // none. A malformed text throws CatalogueParseError.
    static pugi::xml_node getResponseFromXml(pugi::xml_document& document, std::string_view xmlString);
    // Longest text taken from one element of an answer; longer ones are cut (with a warning).
    static constexpr size_t MAX_TEXT_BYTES = 2048;

    // The text of the child element `name`; CatalogueParseError when there is no such element.
    static std::string RequiredText(const pugi::xml_node& parent, const char* name);
    // At most `maxBytes` of UTF-8 text, cut between characters.
    static std::string Utf8Prefix(std::string_view text, size_t maxBytes);
    // Walks a `Store` element's entries in order and takes the first GOOGLE_PLAY one; nothing
    // when none qualifies. Each entry needs its StoreName and StoreLink.
    static std::optional<StoreInfo> ChooseStore(const pugi::xml_node& stores);

protected:
    virtual engine::Routine AsyncUpdate(ResponseFormat format) = 0;

    bool isReady = false;
    bool inProgress = false;
};
