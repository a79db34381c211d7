#include "engine/core/app_identity.h"

#include <utility>

namespace engine {

namespace {

AppIdentity& Stored() {
    static AppIdentity identity;
    return identity;
}

}  // namespace

const AppIdentity& AppIdentity::Current() { return Stored(); }

void AppIdentity::Set(AppIdentity identity) { Stored() = std::move(identity); }

}  // namespace engine
