// ResourcesCollection: a language's string file as a record: the root "Root" holding "Resources",
// which lists the entries in file order. Read with the stored records' reader (any layout, unknown
// elements skipped) and written as they are written.
#pragma once

#include <vector>

#include "src/localization/serialized_resource.h"

class ResourcesCollection {
public:
    static constexpr const char* XML_NAME = "Root";

    std::vector<SerializedResource> serializedResources;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor& v) {
        v.Field("Resources", self.serializedResources);
    }

    bool operator==(const ResourcesCollection&) const = default;
};
