// InfoPanel: the level and stage label of the level scenes, on the settings panel's object
// "InfoPanel". "Canvas/StageText" shows its caption and the level number, "Canvas/PartText" its
// caption and the stage number; both follow the game controller's level and stage changes.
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

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Text* Label(engine::Ref<engine::Text>& cache, std::string& caption, const char* path);

    engine::Ref<engine::Text> stageLabel;
    engine::Ref<engine::Text> partLabel;
    engine::Subscription levelChange;
    engine::Subscription stageChange;
};
