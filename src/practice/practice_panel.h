// PracticePanel: the way into practice from the free-play chooser. A PRACTICE button in the
// chooser's top corner opens this panel in the chooser's place: the song chosen there (or the scene's own
// level), the speed (50 to 100 % in 5 % steps), the section as a first bar and a number of bars,
// or instead the eight bars around the last attempt's misses, and START and BACK. START hands the
// choice to PracticeSession::Start.
//
// Added to a level scene's stage chooser when the scene loads; its objects stand under
// "FullScreenPopup" of the chooser ("FreePlayPart/UIPracticeButton" and "PracticePart").
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/render/text.h"
#include "engine/input/layer.h"
#include "src/practice/practice_session.h"

class ChooseStagePausePopup;
class UIBaseButton;
class UIButtonClick;
struct EventArgs;

class PracticePanel : public engine::Component {
public:
    static PracticePanel* AddTo(ChooseStagePausePopup& chooser);

    // Opens the panel in place of the song chooser (true) or goes back to it.
    void Open(bool open);
    bool IsOpen() const { return part && part->activeSelf(); }
    // The choice the panel shows, for the song chosen in the chooser.
    PracticeRequest Choice() const;

    PracticeRequest request;
    UIButtonClick* practiceButton = nullptr;
    UIButtonClick *slower = nullptr, *faster = nullptr, *earlier = nullptr, *later = nullptr, *fewer = nullptr,
                  *more = nullptr, *misses = nullptr, *start = nullptr, *back = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Build(engine::GameObject* panel, engine::GameObject* songs);
    void Refresh();
    int ChosenLevel() const;
    void OnButtonClicked(UIBaseButton* sender, const EventArgs& args);

    engine::GameObject* part = nullptr;
    engine::GameObject* songsPart = nullptr;
    engine::Text *levelText = nullptr, *speedText = nullptr, *fromText = nullptr, *barsText = nullptr,
                 *missesText = nullptr;
    engine::Subscription clicks;
    // The open panel is a layer over the chooser: the back key goes back to the song choice.
    engine::Layer layer;
};
