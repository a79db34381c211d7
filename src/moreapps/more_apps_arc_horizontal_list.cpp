// MoreAppsArcHorizontalList: half-screen spacing, the arc shaping and the snap to the centre.
#include "src/moreapps/more_apps_arc_horizontal_list.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/text.h"
#include "src/moreapps/arc_list_item.h"

std::function<void()> MoreAppsArcHorizontalList::OnStartMoving() const {
    return onStartMoving ? onStartMoving : [] {};
}

std::function<void()> MoreAppsArcHorizontalList::OnStopMoving() const { return onStopMoving ? onStopMoving : [] {}; }

void MoreAppsArcHorizontalList::ArcGetListParameters() {
    const float s = screenWidth();
    rowsDifference = s / 2.0f;
    SetListPositionX(s / 2.0f);
    itemWidth = rowsDifference;
    movingSpeed = 10.0f;
    // A single item is centred on the screen.
    if (ListChildCounts() == 1) {
        if (engine::GameObject* container = ListObject()) container->transform.SetPosition({0.0f, 0.0f, 0.0f});
    }
}

void MoreAppsArcHorizontalList::ArcRefreshListParameters() {
    HorizontalRefreshListParameters();
    ArcGetListParameters();
}

void MoreAppsArcHorizontalList::AddElementToList(engine::GameObject* item) {
    if (!item || !ListObject()) return;
    buildList = false;
    item->SetParent(ListObject(), false);
    item->transform.localPosition = {counter, 0.0f, -1.0f};
    HorizontalRefreshListParameters();
    ArcGetListParameters();
    counter -= rowsDifference;
}

void MoreAppsArcHorizontalList::BuildList() {
    rowsDifference = screenWidth() / 2.0f;
    for (auto& ref : listObjects) {
        if (engine::GameObject* item = ref.Get()) item->transform.localPosition = {counter, 0.0f, -1.0f};
        counter -= rowsDifference;
    }
}

void MoreAppsArcHorizontalList::Start() { StartArc(); }

void MoreAppsArcHorizontalList::RebuildList() { StartArc(); }

void MoreAppsArcHorizontalList::StartArc() {
    StartRow();
    if (listObjects.empty()) return;
    ArcGetListParameters();
    // One shaping loop for the life of the list, however often it is rebuilt.
    if (!shaping) {
        shaping = true;
        StartRoutine(Interval());
    }
    myAction = [this] { ReturnItemAction(); };
}

engine::Routine MoreAppsArcHorizontalList::Interval() {
    co_await engine::Seconds{0.1};
    co_await GetIconsOnScreenToResize();
}

engine::Routine MoreAppsArcHorizontalList::GetIconsOnScreenToResize() {
    while (true) {
        co_await engine::Seconds{0.01};
        ShapeItems();
    }
}

void MoreAppsArcHorizontalList::ShapeItems() {
    const float s = screenWidth();
    for (auto& ref : listObjects) {
        engine::GameObject* item = ref.Get();
        if (!item || item->IsDestroyQueued()) continue;
        const float x = item->transform.position().x;
        if (x < -s || x > s) continue;
        const float c = centerIconScale - x * x / 200.0f;
        item->transform.localScale = {c, c, 1.0f};
        const float y = arcListStyle == ArcListStyle::BOT ? centerIconYPosition - x * x / 50.0f
                                                          : item->transform.localPosition.y;
        item->transform.localPosition = {item->transform.localPosition.x, y, -1.0f};
        const float a = 1.0f - 0.08f * std::abs(x);
        const engine::Color tint{helperColor.r, helperColor.g, helperColor.b, a};
        if (auto* text = item->GetComponentInChildren<engine::Text>(true)) text->color = tint;
        if (auto* arcItem = item->GetComponent<ArcListItem>()) arcItem->ChangeAlphaSprite(tint);
    }
}

float MoreAppsArcHorizontalList::TargetIconPosition() {
    float t = screenWidth() / 2.0f;
    for (auto& ref : listObjects) {
        engine::GameObject* item = ref.Get();
        if (!item || item->IsDestroyQueued()) continue;
        const float x = item->transform.position().x;
        if (std::abs(x) < std::abs(t)) t = x;
    }
    return t;
}

void MoreAppsArcHorizontalList::ReturnItemAction() {
    StopRoutine(snap);
    snap = StartRoutine(ReturnItemtoCenter());
}

engine::Routine MoreAppsArcHorizontalList::ReturnItemtoCenter() {
    co_await engine::NextFrame{};
    engine::GameObject* container = ListObject();
    if (!container) co_return;
    const float posY = container->transform.position().y;
    const float target = container->transform.position().x - TargetIconPosition();
    bool interrupted = false;
    while (std::abs(target - container->transform.position().x) > 0.01f) {
        const float from = container->transform.position().x;
        const float t = std::min(1.0f, engine::Time::deltaTime * 5.0f);
        container->transform.SetPosition({from + (target - from) * t, posY, -1.0f});
        CheckListPosition();
        if (!breakeReturnCou) {
            interrupted = true;
            break;
        }
        co_await engine::EndOfFrame{};
    }
    if (!interrupted && breakeReturnCou) container->transform.SetPosition({target, posY, -1.0f});
    OnStopMoving()();
    co_await engine::NextFrame{};
}

void MoreAppsArcHorizontalList::OnPanStartedExtra() {
    if (!allowToMoveList) return;
    breakeReturnCou = false;
    releaseChange = false;
    OnStartMoving()();
}

void MoreAppsArcHorizontalList::OnPressedExtra() {
    if (!allowToMoveList) return;
    breakeReturnCou = false;
    releaseChange = true;
    StopRoutine(snap);
    OnStopMoving()();
}

void MoreAppsArcHorizontalList::OnReleasedExtra() {
    if (!allowToMoveList) return;
    if (releaseChange) ReturnItemAction();
    breakeReturnCou = true;
}

engine::GameObject* MoreAppsArcHorizontalList::CentreItem() {
    engine::GameObject* best = nullptr;
    for (auto& ref : listObjects) {
        engine::GameObject* item = ref.Get();
        if (!item || item->IsDestroyQueued()) continue;
        if (!best || std::abs(item->transform.position().x) < std::abs(best->transform.position().x)) best = item;
    }
    return best;
}

void MoreAppsArcHorizontalList::MoveByItems(int items) {
    if (!allowToMoveList || items == 0) return;
    StopGlide();
    StopRoutine(snap);
    StopRoutine(keyGlide);
    // Start from the settled position, so a key pressed during a move goes one item further.
    const float settle = -TargetIconPosition();
    keyGlide = StartRoutine(GlideBy(settle - static_cast<float>(items) * itemWidth));
}

engine::Routine MoreAppsArcHorizontalList::GlideBy(float distance) {
    engine::GameObject* container = ListObject();
    if (!container) co_return;
    const float target = container->transform.localPosition.x + distance;
    OnStartMoving()();
    // Eased over about a quarter second, wrapping items as the row passes its limits.
    while (std::abs(target - container->transform.localPosition.x) > 0.05f) {
        const float from = container->transform.localPosition.x;
        const float t = std::min(1.0f, engine::Time::deltaTime * 12.0f);
        container->transform.localPosition = {from + (target - from) * t, container->transform.localPosition.y, -1.0f};
        CheckListPosition();
        co_await engine::EndOfFrame{};
    }
    breakeReturnCou = true;
    ReturnItemAction();
}
