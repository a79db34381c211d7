// Fuzz target: any text as a catalogue answer, read by the client (its own entry) and by the
// tracker (the promoted list). Neither may crash whatever arrives, and what the tracker took from
// the answer must save as its document and read back as the same list.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "src/moreapps/app_installer.h"
#include "src/moreapps/orvane_api.h"
#include "src/persistence/serialization_extensions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    engine::Log::Clear();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    OrvaneApi api;
    api.ParseXML(text);
    if (const auto& app = api.CurrentApp()) {
        app->IconSprite();  // no icon yet: a warning, never a crash
        if (app->Store()) (void)app->Store()->StoreType();
    }

    AppInstaller installer;
    installer.SetOnError([](Errors) {});
    installer.ParseXML(text);
    if (installer.appListForTests().size() > AppInstaller::MAX_PROMOTED_APPS) std::abort();

    std::vector<InstallerAppInfo::Stored> stored;
    for (const auto& app : installer.appListForTests()) stored.push_back(app->ToStored());
    const std::string written = SerializationExtensions::XmlSerializeToString(stored);
    const auto again = SerializationExtensions::XmlDeserializeListFromString<InstallerAppInfo::Stored>(written);
    if (!again || *again != stored) std::abort();
    return 0;
}
