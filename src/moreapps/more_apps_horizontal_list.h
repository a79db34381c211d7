// MoreAppsHorizontalList: the carousel's row. Items stand side by side, growing leftwards from
// the container's origin; a drag moves the container with the finger; the row wraps around
// (an item that leaves one end is moved beyond the other, at most one per check); the end of a
// drag glides on, easing out, and raises myAction when it stops. A row narrower than its touch
// area does not move at all.
#pragma once

#include <functional>

#include "src/moreapps/more_apps_list.h"

class MoreAppsHorizontalList : public MoreAppsList {
public:
    float RowsDifference() const { return rowsDifference; }
    void SetRowsDifference(float value) { rowsDifference = value; }
    float MovingSpeed() const { return movingSpeed; }
    float ItemWidth() const { return itemWidth; }
    bool AllowToMoveList() const { return allowToMoveList; }
    // The pan's last movement in x, in the list's own units.
    float LocDeltaPosition() const;
    float ListPositionX();
    void SetListPositionX(float x);
    std::function<void()>& MyAction() { return myAction; }

    void AddElementToList(engine::GameObject* item) override;
    void RebuildList() override;
    // Wraps an item around when the container has moved past a limit.
    void CheckListPosition();

    float rowsDifference = 1.5f;
    float movingSpeed = 5.0f;
    float dumpTimeMultiplier = 5.0f;
    float itemWidth = 0.0f;
    float listWidth = 0.0f;
    float counter = 0.0f;
    bool allowToMoveList = false;
    float listDifference = 0.0f;
    float leftListLimit = 0.0f;
    float rightListLimit = 0.0f;
    float moveTargetLeft = 0.0f;
    float moveTargetRight = 0.0f;
    int rightCounter = 1;
    int leftCounter = 0;

protected:
    void Start() override;
    void BuildList() override;
    void ChangePositionOnPanned() override;
    engine::Routine DumpOnEnd() override;

    void HorizontalRefreshListParameters();
    void HorizontalGetListParameters();
    // The row's start: count, lay the scene's own items out, then take the items in order.
    void StartRow();
    void SplitListItems();
    void SetListPosition();
    float ItemLocalX(int index);
    void SetItemLocalX(int index, float x);

    std::function<void()> myAction;
};
