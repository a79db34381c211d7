// MoreAppsHorizontalList: layout, dragging, wrap-around and the glide.
#include "src/moreapps/more_apps_horizontal_list.h"

#include <cmath>

#include "engine/core/time.h"

float MoreAppsHorizontalList::LocDeltaPosition() const {
    const float scale = transform()->localScale.x;
    return scale != 0.0f ? lastDeltaPosition.x / scale : 0.0f;
}

float MoreAppsHorizontalList::ListPositionX() {
    engine::GameObject* container = ListObject();
    return container ? container->transform.localPosition.x : 0.0f;
}

void MoreAppsHorizontalList::SetListPositionX(float x) {
    if (engine::GameObject* container = ListObject()) container->transform.localPosition = {x, 0.0f, -1.0f};
}

float MoreAppsHorizontalList::ItemLocalX(int index) {
    if (index < 0 || index >= static_cast<int>(listObjects.size())) return 0.0f;
    engine::GameObject* item = listObjects[static_cast<size_t>(index)].Get();
    return item ? item->transform.localPosition.x : 0.0f;
}

void MoreAppsHorizontalList::SetItemLocalX(int index, float x) {
    if (index < 0 || index >= static_cast<int>(listObjects.size())) return;
    if (engine::GameObject* item = listObjects[static_cast<size_t>(index)].Get())
        item->transform.localPosition = {x, item->transform.localPosition.y, -1.0f};
}

void MoreAppsHorizontalList::HorizontalGetListParameters() {
    itemWidth = rowSize.x + rowsDifference;
    listWidth = itemWidth * static_cast<float>(listChildCounts) - rowsDifference;
    allowToMoveList = ColliderSize().x <= listWidth;
}

void MoreAppsHorizontalList::HorizontalRefreshListParameters() {
    GetListParameters();
    HorizontalGetListParameters();
}

void MoreAppsHorizontalList::Start() { StartRow(); }

void MoreAppsHorizontalList::RebuildList() { StartRow(); }

void MoreAppsHorizontalList::StartRow() {
    if (ListChildCounts() == 0) return;
    if (buildList) {
        HorizontalGetListParameters();
        SplitListItems();
        counter = 0.0f;
        BuildList();
    }
    SplitListItems();
}

void MoreAppsHorizontalList::SplitListItems() {
    listObjects.clear();
    for (engine::GameObject* item : LiveItems()) listObjects.emplace_back(item);
    SetListPosition();
}

void MoreAppsHorizontalList::SetListPosition() {
    engine::GameObject* container = ListObject();
    if (!container) return;
    if (screenWidth() <= listWidth) {
        container->transform.localPosition = {itemWidth, container->transform.localPosition.y, -1.0f};
    }
    listDifference = itemWidth / 2.0f;
    leftListLimit = container->transform.localPosition.x - listDifference;
    rightListLimit = container->transform.localPosition.x + listDifference;
    moveTargetLeft = ItemLocalX(0);
    moveTargetRight = ItemLocalX(static_cast<int>(listObjects.size()) - 1);
}

void MoreAppsHorizontalList::BuildList() {
    for (auto& ref : listObjects) {
        if (engine::GameObject* item = ref.Get()) item->transform.localPosition = {counter, 0.0f, -1.0f};
        counter -= rowSize.x + rowsDifference;
    }
}

void MoreAppsHorizontalList::AddElementToList(engine::GameObject* item) {
    if (!item || !ListObject()) return;
    buildList = false;
    item->SetParent(ListObject(), false);
    item->transform.localPosition = {counter, 0.0f, -1.0f};
    HorizontalRefreshListParameters();
    counter -= rowSize.x + rowsDifference;
}

void MoreAppsHorizontalList::ChangePositionOnPanned() {
    if (!allowToMoveList || !pan) return;
    engine::GameObject* container = ListObject();
    if (!container) return;
    container->transform.localPosition.x += pan->LocalDeltaPosition().x;
    CheckListPosition();
}

void MoreAppsHorizontalList::CheckListPosition() {
    const int n = static_cast<int>(listObjects.size());
    engine::GameObject* container = ListObject();
    if (n == 0 || !container) return;
    const float x = container->transform.localPosition.x;
    const float w = itemWidth;
    const float d = listDifference;
    if (x < leftListLimit) {
        // The row moved left: the item at the left end goes beyond the right end.
        if (rightCounter > n) rightCounter = 1;
        leftCounter = n - rightCounter;
        const int k = n - rightCounter;
        SetItemLocalX(k, moveTargetLeft + w);
        rightListLimit = leftListLimit + d * 0.5f;
        leftListLimit -= w;
        moveTargetLeft = ItemLocalX(k);
        moveTargetRight = rightCounter == n ? ItemLocalX(n - 1) : ItemLocalX(n - 1 - rightCounter);
        rightCounter += 1;
    } else if (x > rightListLimit) {
        // The row moved right: the item at the right end goes beyond the left end.
        if (leftCounter == n) leftCounter = 0;
        rightCounter = n - leftCounter;
        const int k = leftCounter;
        SetItemLocalX(k, moveTargetRight - w);
        moveTargetRight = ItemLocalX(k);
        leftListLimit = rightListLimit - d * 0.5f;
        rightListLimit += w;
        moveTargetLeft = leftCounter + 1 == n ? ItemLocalX(0) : ItemLocalX(leftCounter + 1);
        leftCounter += 1;
    }
}

engine::Routine MoreAppsHorizontalList::DumpOnEnd() {
    if (!allowToMoveList) co_return;
    engine::GameObject* container = ListObject();
    if (!container) co_return;
    const float posY = container->transform.localPosition.y;
    const float destination = container->transform.localPosition.x + LocDeltaPosition() * movingSpeed;
    bool stop = false;
    while (!stop) {
        CheckListPosition();
        const float from = container->transform.localPosition.x;
        const float t = std::min(1.0f, engine::Time::deltaTime * dumpTimeMultiplier);
        const float x = from + (destination - from) * t;
        container->transform.localPosition = {x, posY, -1.0f};
        stop = std::abs(std::abs(destination) - std::abs(x)) < 0.5f;
        co_await engine::EndOfFrame{};
    }
    if (myAction) myAction();
    co_await engine::NextFrame{};
}
