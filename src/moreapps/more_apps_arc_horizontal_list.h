// MoreAppsArcHorizontalList: the carousel the more-apps screen shows. Items stand half a screen
// apart and are drawn on an arc: largest and fully opaque at the centre, smaller and fainter
// towards the sides (and, in style BOT, lower). After a tap, or when a glide ends, the item
// nearest the centre is eased to the centre; touching the row stops that where it is.
#pragma once

#include <functional>

#include "engine/render/color.h"
#include "src/moreapps/more_apps_horizontal_list.h"

enum class ArcListStyle { MIDDLE = 0, BOT = 1 };

class MoreAppsArcHorizontalList : public MoreAppsHorizontalList {
public:
    ArcListStyle arcListStyle = ArcListStyle::MIDDLE;
    float centerIconYPosition = 0.0f;
    float centerIconScale = 1.3f;
    engine::Color helperColor = engine::Color::WHITE;
    bool breakeReturnCou = false;
    bool releaseChange = false;

    std::function<void()> OnStartMoving() const;
    void SetOnStartMoving(std::function<void()> callback) { onStartMoving = std::move(callback); }
    std::function<void()> OnStopMoving() const;
    void SetOnStopMoving(std::function<void()> callback) { onStopMoving = std::move(callback); }

    void AddElementToList(engine::GameObject* item) override;
    void RebuildList() override;
    // The world x of the item nearest the centre, or half a screen when none is that close.
    float TargetIconPosition();
    // Starts easing the nearest item to the centre, stopping a snap that runs.
    void ReturnItemAction();
    // One pass of the arc shaping over the items on screen.
    void ShapeItems();
    // Keyboard browsing: eases the row by `items` pitches (positive: the row moves left, bringing
    // the item on the right to the middle), then settles the nearest item in the middle.
    void MoveByItems(int items);
    // The item whose world x is nearest the middle, or null when the row is empty.
    engine::GameObject* CentreItem();

protected:
    void Start() override;
    void BuildList() override;
    void OnPanStartedExtra() override;
    void OnPressedExtra() override;
    void OnReleasedExtra() override;

private:
    void ArcGetListParameters();
    void ArcRefreshListParameters();
    void StartArc();
    engine::Routine Interval();
    engine::Routine GetIconsOnScreenToResize();
    engine::Routine ReturnItemtoCenter();
    engine::Routine GlideBy(float distance);

    std::function<void()> onStartMoving;
    std::function<void()> onStopMoving;
    engine::RoutineHandle snap;
    engine::RoutineHandle keyGlide;
    bool shaping = false;
};
