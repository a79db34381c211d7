// Fuzz target: any text as a language's string file. Reading must never crash, and a file that
// reads must write out and read back as the same collection.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "src/localization/resources_collection.h"
#include "src/persistence/xml_record_reader.h"
#include "src/persistence/xml_record_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    engine::Log::Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<ResourcesCollection> collection;
    try {
        collection = XmlRecordReader::Document<ResourcesCollection>(text);
    } catch (const XmlDocumentError&) {
        return 0;
    }
    if (!collection) return 0;
    const std::string written = XmlRecordWriter::Document(*collection, "utf-8");
    const auto again = XmlRecordReader::Document<ResourcesCollection>(written);  // must not throw
    if (!again || !(*again == *collection)) std::abort();
    for (const SerializedResource& resource : again->serializedResources) (void)resource.ToString();
    return 0;
}
