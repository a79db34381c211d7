// The shape of a stored record: what a class offers so the document writer and reader can walk its
// public fields in declaration order. A record names its element and lists its fields once:
//
//   static constexpr const char* XML_NAME = "StageObject";
//   template <class Self, class Visitor>
//   static void VisitFields(Self& self, Visitor& v) { v.Field("IsUnlocked", self.IsUnlocked); ... }
//
// Self is the record or the const record, so one list serves the writer and the reader. Field
// kinds: bool, int, long long, std::string, std::optional<std::string> (null is left out),
// enumerations that declare XmlEnumNames, nested records (std::optional for a null one) and lists
// of any of these (std::optional<std::vector<T>> for a list that may be null).
#pragma once

#include <array>
#include <cctype>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

template <class T>
concept XmlRecord = requires {
    { T::XML_NAME } -> std::convertible_to<const char*>;
};

// An enumeration stored by the names of its values: specialise with
//   static constexpr std::array<const char*, N> names = {"A", "B"};   (index = the value)
template <class E>
struct XmlEnumNames;

template <class E>
concept XmlEnum = std::is_enum_v<E> && requires {
    XmlEnumNames<E>::names;
};

// The element name of one list item, as the serializer names an item after its type.
template <class T>
constexpr const char* XmlItemName() {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        return "string";
    } else if constexpr (std::is_same_v<T, bool>) {
        return "boolean";
    } else if constexpr (std::is_same_v<T, int>) {
        return "int";
    } else if constexpr (std::is_same_v<T, long long>) {
        return "long";
    } else if constexpr (XmlEnum<T>) {
        return XmlEnumNames<T>::TYPE_NAME;
    } else {
        static_assert(XmlRecord<T>, "a list item must be a string, bool, int, long long, enum or record");
        return T::XML_NAME;
    }
}

// The root element of a document that holds a bare list: "ArrayOf" + the item's name.
template <class T>
std::string XmlArrayRootName() {
    std::string itemName = XmlItemName<T>();
    if (!itemName.empty()) itemName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(itemName[0])));
    return "ArrayOf" + itemName;
}

namespace xml_names {
inline constexpr const char* XSI_NAMESPACE = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* XSD_NAMESPACE = "http://www.w3.org/2001/XMLSchema";
}  // namespace xml_names
