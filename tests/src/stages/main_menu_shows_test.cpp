// The main menu's shows: the lights and lasers swing within their bounds and keep alternating
// with upright, the crowd bobs above its rest position, and all of them follow the Effects setting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "src/persistence/settings.h"
#include "src/stages/main_menu_crowd_animation.h"
#include "src/stages/main_menu_lasers_controller.h"
#include "src/stages/main_menu_lights_controller.h"
#include "tests/src/core/game_test.h"
#include "tests/support/engine_test.h"

using engine::GameObject;

namespace {

// The turn of an item about z, in degrees within (-180, 180].
float ZAngle(GameObject* item) {
    const glm::quat q = item->transform.localRotation;
    float angle = glm::degrees(2.0f * std::atan2(q.z, q.w));
    if (angle > 180.0f) angle -= 360.0f;
    if (angle <= -180.0f) angle += 360.0f;
    return angle;
}

// A show's parent object with the named children, each tilted by its own start angle.
GameObject* Stage(const std::string& name, const std::vector<std::string>& children, float tiltStep = 0.0f) {
    GameObject* parent = GameObject::Create(name);
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* child = GameObject::Create(children[i], parent);
        child->transform.localPosition = {static_cast<float>(i), -2.0f, 0.5f};
        child->transform.SetLocalEulerAngles({0.0f, 0.0f, tiltStep * static_cast<float>(i)});
    }
    return parent;
}

std::vector<std::string> Numbered(const std::string& base, int last) {
    std::vector<std::string> names{base};
    for (int i = 1; i <= last; ++i) names.push_back(base + std::to_string(i));
    return names;
}

// What one swinging item did over a run, counted from its first return to upright (before that it
// comes from its scene tilt, which may lie outside the swing's bounds).
struct SwingTrace {
    float lowest = 1e9f;
    float highest = -1e9f;
    int returns = 0;  // times it came back to upright after being away
    bool away = false;
    std::vector<float> lastSecond;
};

class MainMenuShowsTest : public EngineTest {
protected:
    std::vector<SwingTrace> TraceSwing(const std::vector<GameObject*>& items, double seconds) {
        std::vector<SwingTrace> traces(items.size());
        const int frames = static_cast<int>(seconds / driver.step());
        for (int frame = 0; frame < frames; ++frame) {
            driver.Step();
            for (size_t i = 0; i < items.size(); ++i) {
                SwingTrace& t = traces[i];
                const float angle = ZAngle(items[i]);
                const bool upright = std::abs(angle) < 0.01f;
                if (upright && t.away) ++t.returns;
                t.away = !upright;
                if (t.returns > 0) {
                    t.lowest = std::min(t.lowest, angle);
                    t.highest = std::max(t.highest, angle);
                }
                if (frame >= frames - 60) t.lastSecond.push_back(angle);
            }
        }
        return traces;
    }
};

TEST_F(MainMenuShowsTest, LightsAndLasersSwingWithinTheirBoundsAndReturnUpright) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> add;
        std::vector<std::string> children;
        float low;   // inclusive bound of a swing, degrees
        float high;  // highest whole angle below the exclusive bound
    };
    const Case cases[] = {
        {"lights", [](GameObject* o) { o->AddComponent<MainMenuLightsController>(); }, Numbered("LightContainer", 4),
         -15.0f, 14.0f},
        {"lasers", [](GameObject* o) { o->AddComponent<MainMenuLasersController>(); }, Numbered("LaserContainer", 10),
         -30.0f, 29.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* stage = Stage(c.what, c.children, 6.0f);
        c.add(stage);
        std::vector<GameObject*> items;
        for (const std::string& name : c.children) items.push_back(stage->Find(name));

        const auto traces = TraceSwing(items, 40.0);
        for (size_t i = 0; i < traces.size(); ++i) {
            SCOPED_TRACE(c.children[i]);
            const SwingTrace& t = traces[i];
            // A movement lasts 1 to 2 s, so 40 s hold nine swings out and back at the least.
            EXPECT_GE(t.returns, 9);
            EXPECT_GE(t.lowest, c.low - 0.01f);
            EXPECT_LE(t.highest, c.high + 0.01f);
            EXPECT_GT(t.highest - t.lowest, 5.0f) << "never swung far";
            const auto [low, high] = std::minmax_element(t.lastSecond.begin(), t.lastSecond.end());
            EXPECT_GT(*high - *low, 0.0f) << "stopped moving";
        }
        // Each movement draws its own angle and duration, so the items do not move in step.
        EXPECT_NE(traces[0].lastSecond, traces[1].lastSecond);
        stage->SetActive(false);
    }
}

TEST_F(MainMenuShowsTest, TheCrowdBobsAboveItsRestPositionAndComesBackToIt) {
    const std::vector<std::string> names = {"CrowdBack", "CrowdMiddle"};
    GameObject* crowd = Stage("Crowd", names);
    crowd->AddComponent<MainMenuCrowdAnimation>();
    struct Trace {
        GameObject* piece;
        glm::vec3 rest;
        float highest;
        int landings = 0;
        bool up = false;
    };
    std::vector<Trace> traces;
    for (const std::string& name : names) {
        GameObject* piece = crowd->Find(name);
        traces.push_back({piece, piece->transform.localPosition, piece->transform.localPosition.y});
    }
    for (int frame = 0; frame < 600; ++frame) {
        driver.Step();
        for (Trace& t : traces) {
            const glm::vec3 p = t.piece->transform.localPosition;
            ASSERT_EQ(p.x, t.rest.x);
            ASSERT_EQ(p.z, t.rest.z);
            ASSERT_GE(p.y, t.rest.y - 1e-5f) << t.piece->name;
            ASSERT_LE(p.y, t.rest.y + 0.75f + 1e-5f) << t.piece->name;
            t.highest = std::max(t.highest, p.y);
            const bool atRest = std::abs(p.y - t.rest.y) < 1e-4f;
            if (atRest && t.up) ++t.landings;
            t.up = !atRest;
        }
    }
    for (const Trace& t : traces) {
        SCOPED_TRACE(t.piece->name);
        // Rise and fall take 0.5 to 0.75 s each: 10 s hold at least six full bobs.
        EXPECT_GE(t.landings, 6);
        EXPECT_GE(t.highest, t.rest.y + 0.5f - 1e-5f);
    }
}

TEST_F(MainMenuShowsTest, AMissingPieceIsLoggedAndTheOthersStillMove) {
    GameObject* lights = Stage("Lights", {"LightContainer", "LightContainer1"});
    auto* controller = lights->AddComponent<MainMenuLightsController>();
    driver.RunSeconds(1.0);
    EXPECT_EQ(controller->transformList.size(), 2u);
    EXPECT_EQ(engine::Log::Count("LightContainer4' is missing"), 1);
    EXPECT_NE(ZAngle(lights->Find("LightContainer1")), 0.0f);
}

// With the application state present the shows follow the player's Effects setting.
class MainMenuShowsEffectsTest : public GameTest {
protected:
    void SetEffects(bool on) { manager()->settings.SetValue(SettingsValuesNames::Effects, on); }
};

TEST_F(MainMenuShowsEffectsTest, EffectsOffFreezesTheShowsAndOnRestartsThem) {
    SetEffects(false);
    GameObject* lights = Stage("Lights", Numbered("LightContainer", 4));
    lights->AddComponent<MainMenuLightsController>();
    GameObject* crowd = Stage("Crowd", {"CrowdBack", "CrowdMiddle"});
    crowd->AddComponent<MainMenuCrowdAnimation>();
    GameObject* light = lights->Find("LightContainer2");
    GameObject* piece = crowd->Find("CrowdBack");
    const float rest = piece->transform.localPosition.y;

    driver.RunSeconds(2.0);
    EXPECT_EQ(ZAngle(light), 0.0f) << "effects off when the scene opens: the lights stand still";
    EXPECT_EQ(piece->transform.localPosition.y, rest);

    SetEffects(true);
    ASSERT_TRUE(driver.RunUntil([&] { return piece->transform.localPosition.y > rest + 0.2f; }, 60));
    const float frozenAngle = ZAngle(light);
    const float frozenHeight = piece->transform.localPosition.y;
    EXPECT_NE(frozenAngle, 0.0f);

    SetEffects(false);
    driver.RunSeconds(1.0);
    EXPECT_EQ(ZAngle(light), frozenAngle) << "switched off mid-movement: the light stays where it was";
    EXPECT_EQ(piece->transform.localPosition.y, frozenHeight);

    // Switched on again, a rise starts from rest, so the piece drops back at its first step.
    SetEffects(true);
    driver.Step(2);
    EXPECT_LT(piece->transform.localPosition.y, rest + 0.1f);
    driver.RunSeconds(0.5);
    EXPECT_NE(ZAngle(light), frozenAngle) << "the light swings on from its frozen angle";
}

}  // namespace
