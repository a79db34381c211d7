// InfoPanel: the level and stage label of the level scenes, on the settings panel's object
// "InfoPanel". "Canvas/StageText" shows its caption and the level number, "Canvas/PartText" its
// caption and the stage number; both follow the game controller's level and stage changes.
// Until a stage is chosen (stage 0) the stage label is empty; the two labels are set side by side
// by their widths, so a long level text (a player's own song, another language) never runs into
// the stage.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/text.h"

class InfoPanel : public engine::Component {
public:
    engine::Text* stageTxt();
    engine::Text* partTxt();
    // The captions as laid out, each followed by one blank; captured on first use.
    std::string baseStageTxt;
    std::string basePartTxt;

    void RefreshLevel();
    void RefreshStage();
    // Space between the two labels, world units.
    static constexpr float GAP = 0.45f;

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Text* Label(engine::Ref<engine::Text>& cache, std::string& caption, const char* path);
    void Arrange();

    engine::Ref<engine::Text> stageLabel;
    engine::Ref<engine::Text> partLabel;
    engine::Subscription levelChange;
    engine::Subscription stageChange;
};
