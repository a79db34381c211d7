// DeferredCalls: callbacks a service owes its caller, run at the service's next tick so an answer
// never arrives inside the request that asked for it (a real service answers in a later frame).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::platform {

class DeferredCalls {
public:
    void Post(std::function<void()> call) { pending.push_back(std::move(call)); }

    // Runs what was posted before this call; calls posted meanwhile wait for the next one.
    void RunDue() {
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& call : due) call();
    }

    void Clear() { pending.clear(); }
    bool Empty() const { return pending.empty(); }

private:
    std::vector<std::function<void()>> pending;
};

}  // namespace engine::platform
