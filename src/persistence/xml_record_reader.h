// XmlRecordReader: reads a record back from a stored document. It is lenient where the serializer
// is: any whitespace layout, elements it does not know are skipped, a missing field keeps the
// value the record's constructor gave it, and a list element replaces the list. It refuses what
// the serializer refuses: text that is not XML, a root of another name, a bool or number that does
// not parse. Refusals throw XmlDocumentError with a readable reason.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/persistence/xml_document_error.h"
#include "src/persistence/xml_record.h"

class XmlRecordReader {
public:
    // The record of the document, or nothing when the root is marked xsi:nil (a null record).
    template <XmlRecord T>
    static std::optional<T> Document(std::string_view text) {
        pugi::xml_document doc;
        const pugi::xml_node root = Root(doc, text, T::XML_NAME);
        if (IsNil(root)) return std::nullopt;
        return Record<T>(root);
    }

    template <class T>
    static std::optional<std::vector<T>> ListDocument(std::string_view text) {
        pugi::xml_document doc;
        const pugi::xml_node root = Root(doc, text, XmlArrayRootName<T>());
        if (IsNil(root)) return std::nullopt;
        return List<T>(root);
    }

    // Attributes of the record's own element; a missing one keeps the constructor's value.
    void Attribute(const char* name, std::string& value) {
        if (pugi::xml_attribute attribute = node.attribute(name)) value = attribute.value();
    }
    template <XmlEnum E>
    void Attribute(const char* name, E& value) {
        if (pugi::xml_attribute attribute = node.attribute(name)) value = ParseEnum<E>(attribute.value(), name);
    }

    // The field kinds a record's VisitFields may hand over.
    void Field(const char* name, bool& value) {
        if (auto node = Child(name)) value = ParseBool(Text(node), name);
    }
    void Field(const char* name, int& value) {
        if (auto node = Child(name)) value = static_cast<int>(ParseInteger(Text(node), name, true));
    }
    void Field(const char* name, long long& value) {
        if (auto node = Child(name)) value = ParseInteger(Text(node), name, false);
    }
    void Field(const char* name, std::string& value) {
        if (auto node = Child(name)) value = IsNil(node) ? std::string() : Text(node);
    }
    void Field(const char* name, std::optional<std::string>& value) {
        if (auto node = Child(name)) value = ReadNullableString(node);
    }
    template <XmlEnum E>
    void Field(const char* name, E& value) {
        if (auto node = Child(name)) value = ParseEnum<E>(Text(node), name);
    }
    template <XmlRecord T>
    void Field(const char* name, T& record) {
        if (auto node = Child(name)) record = Record<T>(node);
    }
    template <XmlRecord T>
    void Field(const char* name, std::optional<T>& record) {
        if (auto node = Child(name)) record = IsNil(node) ? std::nullopt : std::optional<T>(Record<T>(node));
    }
    template <class T>
    void Field(const char* name, std::vector<T>& list) {
        if (auto node = Child(name)) list = List<T>(node);
    }
    template <class T>
    void Field(const char* name, std::optional<std::vector<T>>& list) {
        if (auto node = Child(name)) list = IsNil(node) ? std::nullopt : std::optional<std::vector<T>>(List<T>(node));
    }

private:
    explicit XmlRecordReader(pugi::xml_node element) : node(element) {}

    template <XmlRecord T>
    static T Record(pugi::xml_node element) {
        T record{};
        XmlRecordReader reader(element);
        T::VisitFields(record, reader);
        return record;
    }

    template <class T>
    static std::vector<T> List(pugi::xml_node element) {
        std::vector<T> items;
        const char* itemName = XmlItemName<T>();
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element || std::string_view(child.name()) != itemName) continue;
            items.push_back(Item<T>(child));
        }
        return items;
    }

    template <class T>
    static T Item(pugi::xml_node element) {
        const char* itemName = XmlItemName<T>();
        if constexpr (std::is_same_v<T, std::string>) {
            return IsNil(element) ? std::string() : Text(element);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return ReadNullableString(element);
        } else if constexpr (std::is_same_v<T, bool>) {
            return ParseBool(Text(element), itemName);
        } else if constexpr (std::is_same_v<T, int>) {
            return static_cast<int>(ParseInteger(Text(element), itemName, true));
        } else if constexpr (std::is_same_v<T, long long>) {
            return ParseInteger(Text(element), itemName, false);
        } else if constexpr (XmlEnum<T>) {
            return ParseEnum<T>(Text(element), itemName);
        } else {
            return Record<T>(element);
        }
    }

    template <XmlEnum E>
    static E ParseEnum(const std::string& text, const char* field) {
        const auto& names = XmlEnumNames<E>::names;
        const std::string trimmed = Trim(text);
        for (size_t i = 0; i < names.size(); ++i) {
            if (trimmed == names[i]) return static_cast<E>(i);
        }
        throw XmlDocumentError("'" + text + "' is not a value of " + field);
    }

    static pugi::xml_node Root(pugi::xml_document& doc, std::string_view text, std::string_view expected);
    static bool IsNil(pugi::xml_node element);
    static std::optional<std::string> ReadNullableString(pugi::xml_node element);
    static std::string Text(pugi::xml_node element);
    static std::string Trim(std::string_view text);
    static bool ParseBool(const std::string& text, const char* field);
    static long long ParseInteger(const std::string& text, const char* field, bool int32);
    pugi::xml_node Child(const char* name) const;

    pugi::xml_node node;
};
