// Object and Ref<T>: every scene object and component carries a shared life token; a Ref<T> is a
// weak reference that reads as null once its target has been destroyed, so code that keeps a
// pointer across frames can tell a live target from a freed one.
#pragma once

#include <memory>

namespace engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *life_ = false; }

    const std::shared_ptr<bool>& Life() const { return life_; }
    bool IsAlive() const { return *life_; }

protected:
    void MarkDead() { *life_ = false; }

private:
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->Life() : nullptr) {}

    T* Get() const { return (life_ && *life_) ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* target_ = nullptr;
    std::shared_ptr<bool> life_;
};

}  // namespace engine
