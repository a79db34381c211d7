// XmlRecordWriter: writes a record as the standard XML serializer of the original platform writes
// a plain class, byte for byte, so stored documents stay interchangeable:
//
//   <?xml version="1.0" encoding="utf-16"?>
//   <Root xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
//     <field>value</field>
//     <list>
//       <Item>...</Item>
//     </list>
//   </Root>
//
// Two spaces per level, lines ended by a line feed (the device's line end), no line end after the
// root. An element with no content is written "<name />"; a list item without text is written
// "<string xsi:nil="true" />"; a null field is left out. Text escapes &, < and > and writes other
// control characters as character references.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/persistence/xml_record.h"

class XmlRecordWriter {
public:
    // `encoding` is what the declaration names: "utf-16" for documents kept as strings in the
    // preferences store (the serializer's string form), "utf-8" for packaged files.
    template <XmlRecord T>
    static std::string Document(const T& record, std::string_view encoding = "utf-16") {
        XmlRecordWriter writer;
        writer.BeginDocument(T::XML_NAME, encoding);
        T::VisitFields(record, writer);
        writer.EndDocument(T::XML_NAME);
        return std::move(writer.out);
    }

    // A document whose root is a bare list, "ArrayOfItem".
    template <class T>
    static std::string Document(const std::vector<T>& list) {
        XmlRecordWriter writer;
        const std::string root = XmlArrayRootName<T>();
        writer.BeginDocument(root);
        for (const T& item : list) writer.Item(item);
        writer.EndDocument(root);
        return std::move(writer.out);
    }

    // Attributes of the record's own element; a record lists them before its fields.
    void Attribute(const char* name, const std::string& value);
    template <XmlEnum E>
    void Attribute(const char* name, const E& value) {
        Attribute(name, EnumText(value));
    }

    // The field kinds a record's VisitFields may hand over.
    void Field(const char* name, const bool& value) { Leaf(name, value ? "true" : "false"); }
    void Field(const char* name, const int& value) { Leaf(name, std::to_string(value)); }
    void Field(const char* name, const long long& value) { Leaf(name, std::to_string(value)); }
    void Field(const char* name, const std::string& value) { Leaf(name, value); }
    void Field(const char* name, const std::optional<std::string>& value) {
        if (value) Leaf(name, *value);
    }
    template <XmlEnum E>
    void Field(const char* name, const E& value) {
        Leaf(name, EnumText(value));
    }
    template <XmlRecord T>
    void Field(const char* name, const T& record) {
        Open(name);
        T::VisitFields(record, *this);
        Close(name);
    }
    template <XmlRecord T>
    void Field(const char* name, const std::optional<T>& record) {
        if (record) Field(name, *record);
    }
    template <class T>
    void Field(const char* name, const std::vector<T>& list) {
        Open(name);
        for (const T& item : list) Item(item);
        Close(name);
    }
    template <class T>
    void Field(const char* name, const std::optional<std::vector<T>>& list) {
        if (list) Field(name, *list);
    }

private:
    XmlRecordWriter() = default;

    template <class T>
    void Item(const T& item) {
        if constexpr (std::is_same_v<T, std::string>) {
            // A position that holds no text is what the serializer writes for a null string.
            if (item.empty()) {
                NilLeaf(XmlItemName<T>());
            } else {
                Leaf(XmlItemName<T>(), item);
            }
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (item) {
                Leaf(XmlItemName<T>(), *item);
            } else {
                NilLeaf(XmlItemName<T>());
            }
        } else {
            Field(XmlItemName<T>(), item);
        }
    }

    template <XmlEnum E>
    static std::string EnumText(E value) {
        const auto index = static_cast<long long>(value);
        const auto& names = XmlEnumNames<E>::names;
        if (index >= 0 && index < static_cast<long long>(names.size())) return names[static_cast<size_t>(index)];
        return std::to_string(index);
    }

    void BeginDocument(std::string_view root, std::string_view encoding = "utf-16");
    void EndDocument(std::string_view root);
    void Open(std::string_view name);
    void Close(std::string_view name);
    void Leaf(std::string_view name, std::string_view text);
    void NilLeaf(std::string_view name);
    void StartLine();
    void FinishPendingTag();
    // Element text by default; attribute values also escape quotes, tabs and line ends.
    void AppendEscaped(std::string_view text, bool inAttribute = false);

    std::string out;
    int depth = 0;
    bool tagPending = false;  // "<name ..." written, waiting for ">" or " />"
};
