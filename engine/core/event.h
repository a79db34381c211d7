// Event: a multicast list of handlers. Changing the list while it is being raised is safe: a handler
// removed during a dispatch is not called any more, one added is called from the next dispatch.
// Subscribers normally hold a Subscription token, which removes its handler when dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : remove_(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept : remove_(std::exchange(other.remove_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            remove_ = std::exchange(other.remove_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (remove_) std::exchange(remove_, nullptr)();
    }
    bool IsActive() const { return static_cast<bool>(remove_); }

private:
    std::function<void()> remove_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = uint64_t;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { *alive_ = false; }

    Id Add(Handler handler) {
        slots_.push_back({nextId_, std::move(handler), true});
        return nextId_++;
    }

    void Remove(Id id) {
        for (auto& slot : slots_) {
            if (slot.id == id) slot.live = false;
        }
        if (dispatching_ == 0) Compact();
    }

    // Adds a handler and returns the token that removes it.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        Id id = Add(std::move(handler));
        std::weak_ptr<bool> alive = alive_;
        return Subscription([this, id, alive] {
            if (auto a = alive.lock(); a && *a) Remove(id);
        });
    }

    void Invoke(Args... args) {
        ++dispatching_;
        const size_t count = slots_.size();  // handlers added now wait for the next dispatch
        for (size_t i = 0; i < count; ++i) {
            if (!slots_[i].live) continue;
            Handler handler = slots_[i].fn;  // the vector may grow while the handler runs
            handler(args...);
        }
        if (--dispatching_ == 0) Compact();
    }

    bool HasSubscribers() const {
        for (const auto& slot : slots_) {
            if (slot.live) return true;
        }
        return false;
    }

    void Clear() {
        for (auto& slot : slots_) slot.live = false;
        if (dispatching_ == 0) Compact();
    }

private:
    struct Slot {
        Id id;
        Handler fn;
        bool live;
    };

    void Compact() {
        std::erase_if(slots_, [](const Slot& s) { return !s.live; });
    }

    std::vector<Slot> slots_;
    int dispatching_ = 0;
    Id nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
