// MoreAppsList: the base of the carousel. The list's object is the touch area (box collider plus
// press, release and pan gestures); the items live under the container, which is the object's
// child number 0. It counts the items, measures the largest one, and turns the gestures into calls the
// row classes fill in: a drag moves the row, the end of a drag starts a glide, and while a drag
// lasts the items' release gestures are switched off so a drag never opens an item.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/input/box_collider_2d.h"
#include "engine/input/pan_gesture.h"
#include "engine/input/press_gesture.h"
#include "engine/input/release_gesture.h"

class MoreAppsList : public engine::Component {
public:
    engine::GameObject* ListObject();
    // Counts the items again, then returns the count.
    int ListChildCounts();
    glm::vec2 ColliderSize() const;
    void SetColliderSize(glm::vec2 size);
    glm::vec2 LastDeltaPosition() const { return lastDeltaPosition; }
    static float screenHeight();
    static float screenWidth();

    virtual void AddElementToList(engine::GameObject* item) = 0;
    virtual void RebuildList() = 0;
    // Destroys every item of the container.
    void ClearList();

    std::vector<engine::Ref<engine::GameObject>> listObjects;
    int listChildCounts = 0;
    glm::vec2 rowSize{0.0f};
    bool buildList = true;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual void BuildList() = 0;
    virtual void ChangePositionOnPanned() = 0;
    virtual engine::Routine DumpOnEnd() = 0;
    // Hooks of the arc list, called after the base has handled the same gesture.
    virtual void OnPanStartedExtra() {}
    virtual void OnPressedExtra() {}
    virtual void OnReleasedExtra() {}

    void GetListParameters();
    glm::vec2 FindMaxRowSize();
    void SetItemReleaseGestures(bool on);
    // The container's children that are not on their way out.
    std::vector<engine::GameObject*> LiveItems();
    void StopGlide();

    engine::PanGesture* pan = nullptr;
    engine::PressGesture* press = nullptr;
    engine::ReleaseGesture* release = nullptr;
    glm::vec2 lastDeltaPosition{0.0f};
    engine::RoutineHandle glide;

private:
    engine::Ref<engine::GameObject> listObject;
    std::vector<engine::Subscription> subscriptions;
};
