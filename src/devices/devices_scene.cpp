#include "src/devices/devices_scene.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "src/core/independent_time.h"
#include "src/devices/devices_page.h"
#include "src/devices/devices_page_button.h"
#include "src/screens/ui_builders.h"

using engine::GameObject;
using UB = UIBuilders;

namespace {

constexpr float LEFT_X = -4.4f;
constexpr float RIGHT_X = 4.6f;
constexpr float TOP_ROW = 2.5f;
constexpr float ROW_STEP = 0.82f;
constexpr GUIModel::GuiActions NONE = GUIModel::GuiActions::None;

void BuildLearn(GameObject* page) {
    GameObject* learn = GameObject::Create("Learn", page);
    UB::Label("Title", learn, {LEFT_X, 3.4f, 0.0f}, {"PLAY THE PADS WITH", "devices.learn.title"}, 0.4f, UB::CYAN);
    for (int pad = 0; pad < PAD_COUNT; ++pad) {
        const float y = TOP_ROW - ROW_STEP * static_cast<float>(pad);
        UB::ActionButton(DevicesPage::LearnButtonName(pad), learn, {LEFT_X - 2.9f, y, 0.0f}, NONE,
                         {DevicesPage::PAD_CAPTIONS[static_cast<size_t>(pad)], DevicesPage::PadCaptionId(pad)}, false,
                         {2.4f, 0.66f});
        UB::Label(DevicesPage::BindingLabelName(pad), learn, {LEFT_X - 1.5f, y, 0.0f}, "", 0.24f, UB::TEXT,
                  engine::TextAnchor::MiddleLeft);
    }
    UB::Label("Status", learn, {LEFT_X, -2.6f, 0.0f},
              {"Tap a pad, then hit its drum, button or key", "devices.learn.hint"}, 0.28f, UB::YELLOW);
    UB::Label("Ports", learn, {LEFT_X, -3.25f, 0.0f}, {"MIDI:", "devices.learn.ports"}, 0.24f, UB::TEXT);
}

void BuildCalibrate(GameObject* page) {
    GameObject* calibrate = GameObject::Create("Calibrate", page);
    UB::Label("Title", calibrate, {RIGHT_X, 3.4f, 0.0f}, {"CALIBRATE", "devices.calibrate.title"}, 0.4f, UB::CYAN);
    UB::ActionButton("StartButton", calibrate, {RIGHT_X, TOP_ROW, 0.0f}, NONE, {"START", "devices.calibrate.start"},
                     true, {2.6f, 0.7f});
    UB::Label("Result", calibrate, {RIGHT_X, 1.65f, 0.0f},
              {"Tap any key, drum or button on each click", "devices.calibrate.hint"}, 0.26f);
    UB::Label("Device", calibrate, {RIGHT_X, 1.05f, 0.0f}, "", 0.22f, UB::YELLOW);
    UB::Label("VisualTitle", calibrate, {RIGHT_X, 0.15f, 0.0f}, {"SCREEN", "devices.visual.title"}, 0.34f, UB::CYAN);
    UB::Label("VisualHint", calibrate, {RIGHT_X, -0.4f, 0.0f},
              {"Move the flash until it lands on the click", "devices.visual.hint"}, 0.24f);
    GameObject* flash = UB::Picture("Flash", calibrate, {RIGHT_X, -1.35f, 0.0f}, "sprites/ui/star", {1.1f, 1.1f});
    flash->SetActive(false);
    UB::ActionButton("EarlierButton", calibrate, {RIGHT_X - 1.8f, -2.45f, 0.0f}, NONE,
                     {"EARLIER", "devices.visual.earlier"}, false, {2.2f, 0.66f});
    UB::ActionButton("LaterButton", calibrate, {RIGHT_X + 1.8f, -2.45f, 0.0f}, NONE, {"LATER", "devices.visual.later"},
                     false, {2.2f, 0.66f});
    UB::Label("Visual", calibrate, {RIGHT_X, -3.25f, 0.0f}, "", 0.24f, UB::YELLOW);
}

}  // namespace

void DevicesScene::Build(engine::Scene&) {
    engine::Camera::Create()->backgroundColor = engine::Color::FromHex(0x07060f);
    GameObject::Create("IndependentTime")->AddComponent<IndependentTime>();
    engine::World::BeginBatch();
    GameObject* page = GameObject::Create("DevicesPage");
    UB::Label("Title", page, {0.0f, 4.35f, 0.0f}, {"INPUT DEVICES", "devices.title"}, 0.56f, UB::YELLOW);
    BuildLearn(page);
    BuildCalibrate(page);
    UB::ActionButton("DevicesBackButton", page, {0.0f, -4.25f, 0.0f}, NONE, {"BACK", "common.back"}, true);
    page->AddComponent<DevicesPage>();
    engine::World::EndBatch();
}

void DevicesScene::Register() {
    engine::SceneManager::Register(NAME, -1, Build);
    // The settings panels outside the levels lead here.
    UIBuilders::SetPanelButtonMaker([](engine::GameObject* canvas, glm::vec3 position) {
        DevicesPageButton::Make(canvas, position);
    });
}
