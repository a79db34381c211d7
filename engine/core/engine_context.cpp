#include "engine/core/engine_context.h"

namespace engine {

EngineContext& EngineContext::Current() {
    // Made on first use, so a state asked for while the program's statics are set up finds it.
    // Never destroyed: objects torn down at exit may still read their part's state through the
    // static names, and what the states hold (libcurl's multi handle, for one) stays reachable
    // instead of showing up as lost memory.
    static EngineContext* context = new EngineContext;
    return *context;
}

size_t EngineContext::NextIndex() { return Current().typesSeen++; }

void EngineContext::Renew() {
    EngineContext& context = Current();
    for (auto it = context.order.rbegin(); it != context.order.rend(); ++it) context.slots[*it]->Renew();
}

}  // namespace engine
