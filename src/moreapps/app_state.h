// AppState: where a promoted app stands: seen on the device, store page opened, not installed,
// reward collected. Stored by name.
#pragma once

#include <array>

#include "src/persistence/xml_record.h"

enum class AppState { Installed = 0, Prepared = 1, NotInstaled = 2, Collected = 3 };

template <>
struct XmlEnumNames<AppState> {
    static constexpr const char* TYPE_NAME = "AppState";
    static constexpr std::array<const char*, 4> names = {"Installed", "Prepared", "NotInstaled", "Collected"};
};
