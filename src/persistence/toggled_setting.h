// ToggledSetting: what a clicked settings toggle tells the settings record: which boolean setting
// it stands for and whether it is now on. The toggles are buttons, above the record; the record
// reads them only through this interface.
#pragma once

#include "src/persistence/settings_values_names.h"

class ToggledSetting {
public:
    virtual ~ToggledSetting() = default;

    virtual SettingsValuesNames ToggledName() const = 0;
    virtual bool ToggledOn() const = 0;
};
