#include "engine/core/engine_context.h"

namespace engine {

EngineContext& EngineContext::Current() {
    // Made on first use, so a state asked for while the program's statics are set up finds it.
    static EngineContext context;
    return context;
}

size_t EngineContext::NextIndex() { return Current().typesSeen++; }

void EngineContext::Renew() {
    EngineContext& context = Current();
    for (auto it = context.order.rbegin(); it != context.order.rend(); ++it) context.slots[*it]->Renew();
}

}  // namespace engine
