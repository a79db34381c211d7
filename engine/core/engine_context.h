// EngineContext: the one object that holds the state of the engine and of the game on it: the
// objects and scenes, time, input, the preferences, the running services, the game's singletons
// and bookkeeping. Each part keeps its fields in a `State` struct of its own, made in the context
// the first time it is asked for; the part's static names stay and refer into it, so the code that
// reads `Time::deltaTime` or `ScoreController::score` is unchanged.
//
// Renew() makes the context afresh: every state is destroyed and built again from its defaults,
// at the same place, so the static names go on referring to the new one. A test that wants a
// world nobody has touched renews; ResetEngineState() keeps the registrations (scenes, templates)
// and resets only the state of play.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine {

class EngineContext {
public:
    // The state of type T in the context, made from its defaults on first use.
    template <class T>
    static T& Get() {
        EngineContext& context = Current();
        const size_t index = IndexOf<T>();
        if (index >= context.slots.size()) context.slots.resize(index + 1);
        std::unique_ptr<Slot>& slot = context.slots[index];
        if (!slot) {
            slot = std::make_unique<Holder<T>>();
            context.order.push_back(index);
        }
        return static_cast<Holder<T>&>(*slot).value;
    }

    // Every state made afresh, the last one made first renewed first.
    static void Renew();
    // How many states the context holds.
    static size_t Size() { return Current().order.size(); }

private:
    struct Slot {
        virtual ~Slot() = default;
        virtual void Renew() = 0;
    };
    template <class T>
    struct Holder final : Slot {
        T value{};
        void Renew() override {
            value.~T();
            ::new (static_cast<void*>(&value)) T{};
        }
    };

    static EngineContext& Current();
    static size_t NextIndex();
    template <class T>
    static size_t IndexOf() {
        static const size_t index = NextIndex();
        return index;
    }

    std::vector<std::unique_ptr<Slot>> slots;  // by type index
    std::vector<size_t> order;                 // type indices in the order their states were made
    size_t typesSeen = 0;
};

// The state of type T in the current context (short for EngineContext::Get<T>()).
template <class T>
T& Context() {
    return EngineContext::Get<T>();
}

}  // namespace engine
