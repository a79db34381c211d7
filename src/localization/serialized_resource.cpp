// SerializedResource: the text form for the log.
#include "src/localization/serialized_resource.h"

std::string SerializedResource::ToString() const {
    const char* typeName = XmlEnumNames<ResourceTypes>::names[type == ResourceTypes::SpritePath ? 1 : 0];
    return std::string("(Resource type: ") + typeName + " ResourceID: " + resourceId + " ResourceValue:" + Value + ")";
}
