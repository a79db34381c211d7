// LocalizedResource: the base of the components that take their content from the language's
// resources; ReloadResources fetches it again (after a change of language).
#pragma once

#include "engine/core/component.h"

class LocalizedResource : public engine::Component {
public:
    virtual void ReloadResources() = 0;
};
