// SerializedResource: one entry of a language's string file: its id, its kind and its value.
//   <SerializedResource id="menu.career" type="String">
//     <Value>CAREER</Value>
//   </SerializedResource>
// Sprite paths ("SpritePath") share the table with the strings.
#pragma once

#include <array>
#include <string>

#include "src/persistence/xml_record.h"

class SerializedResource {
public:
    enum class ResourceTypes { String = 0, SpritePath = 1 };

    static constexpr const char* XML_NAME = "SerializedResource";

    std::string resourceId;
    ResourceTypes type = ResourceTypes::String;
    std::string Value;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Attribute("id", self.resourceId);
        v.Attribute("type", self.type);
        v.Field("Value", self.Value);
    }

    // "(Resource type: String ResourceID: menu.career ResourceValue:CAREER)", for the log.
    std::string ToString() const;

    bool operator==(const SerializedResource&) const = default;
};

template <>
struct XmlEnumNames<SerializedResource::ResourceTypes> {
    static constexpr const char* TYPE_NAME = "ResourceTypes";
    static constexpr std::array<const char*, 2> names = {"String", "SpritePath"};
};
