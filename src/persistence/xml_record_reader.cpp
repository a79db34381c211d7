/*
 * Finds a document's root and turns element content into strings, booleans and integers for the
 * templates in the header. A read starts at Root, which parses into the caller's document; nodes
 * are only handles into that document, so it must outlive them. Field then looks up an element
 * through Child, joins its pieces with Text and passes the result to a parser. A bad root or value
 * throws and abandons the whole read, while an absent element is just an empty node.
 */
#include "src/persistence/xml_record_reader.h"

#include <charconv>
#include <climits>

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

pugi::xml_node XmlRecordReader::Root(pugi::xml_document& doc, std::string_view text, std::string_view expected) {
    // The declaration says utf-16 because the original store kept documents as UTF-16 strings;
    // this store keeps them as UTF-8, so the declaration is not trusted for the encoding.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        throw XmlDocumentError("not an XML document (" + std::string(parsed.description()) + " at offset " +
                               std::to_string(parsed.offset) + ")");
    }
    const pugi::xml_node root = doc.document_element();
    if (!root) throw XmlDocumentError("the document has no root element");
    if (std::string_view(root.name()) != expected) {
        throw XmlDocumentError("the root element is <" + std::string(root.name()) + ">, expected <" +
                               std::string(expected) + ">");
    }
    return root;
}

// Accepts any prefix before "nil" without checking its namespace, so "xsi:nil" and "i:nil" both
// count, but a bare "nil" does not.
bool XmlRecordReader::IsNil(pugi::xml_node element) {
    for (pugi::xml_attribute attribute : element.attributes()) {
        std::string_view name = attribute.name();
        const size_t colon = name.find(':');
        if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
        const std::string value = Trim(attribute.value());
        if (value == "true" || value == "1") return true;
    }
    return false;
}

std::optional<std::string> XmlRecordReader::ReadNullableString(pugi::xml_node element) {
    if (IsNil(element)) return std::nullopt;
    return Text(element);
}

// Does not trim, since spaces around a string value belong to it; the bool, integer and enum
// parsers trim for themselves.
std::string XmlRecordReader::Text(pugi::xml_node element) {
    // All text and CDATA pieces, so a comment in the middle of a value does not cut it.
    std::string text;
    for (pugi::xml_node child : element.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
    }
    return text;
}

std::string XmlRecordReader::Trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsXmlSpace(text[begin])) ++begin;
    while (end > begin && IsXmlSpace(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

bool XmlRecordReader::ParseBool(const std::string& text, const char* field) {
    const std::string value = Trim(text);
    if (value == "true" || value == "1") return true;
    if (value == "false" || value == "0") return false;
    throw XmlDocumentError("'" + text + "' is not a valid boolean in <" + field + ">");
}

long long XmlRecordReader::ParseInteger(const std::string& text, const char* field, bool int32) {
    std::string value = Trim(text);
    std::string_view digits = value;
    // std::from_chars takes a minus but no plus, so "+5" is cut to "5". "+-5" keeps its plus and
    // is refused.
    if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the "a".
    const bool whole = error == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    // An int field refuses 2147483648 here, although it fits in long long, so the caller's cast
    // never truncates.
    if (!whole || (int32 && (number < INT_MIN || number > INT_MAX))) {
        throw XmlDocumentError("'" + text + "' is not a valid integer in <" + field + ">");
    }
    return number;
}

// The first match wins and later duplicates are ignored. Lookup by name lets fields come in any
// order.
pugi::xml_node XmlRecordReader::Child(const char* name) const {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && std::string_view(child.name()) == name) return child;
    }
    return {};
}
