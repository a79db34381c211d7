// The shows of the main menu and the venues: lights and lasers swing within their bounds and keep
// alternating with upright, crowds bob above their rest positions within their own bounds, all of
// them follow the Effects setting, and the roaming spotlights glide along arcs about the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "src/persistence/settings.h"
#include "src/stages/club_lights_controller.h"
#include "src/stages/level2_crowd_animation.h"
#include "src/stages/level3_crowd_animation.h"
#include "src/stages/level4_crowd_animation.h"
#include "src/stages/level5_crowd_animation.h"
#include "src/stages/lights_controller.h"
#include "src/stages/main_menu_crowd_animation.h"
#include "src/stages/main_menu_lasers_controller.h"
#include "src/stages/main_menu_lights_controller.h"
#include "src/stages/party_light_controller.h"
#include "src/stages/techno_laser_controller.h"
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

class ShowAnimationsTest : public EngineTest {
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

TEST_F(ShowAnimationsTest, LightsAndLasersSwingWithinTheirBoundsAndReturnUpright) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> add;
        std::vector<std::string> children;
        float low;    // inclusive bound of a swing, degrees
        float high;   // highest whole angle below the exclusive bound
        int returns;  // fewest returns to upright in 40 s for the movement's longest duration
    };
    const Case cases[] = {
        {"menu lights", [](GameObject* o) { o->AddComponent<MainMenuLightsController>(); },
         Numbered("LightContainer", 4), -15.0f, 14.0f, 9},
        {"menu lasers", [](GameObject* o) { o->AddComponent<MainMenuLasersController>(); },
         Numbered("LaserContainer", 10), -30.0f, 29.0f, 9},
        {"party lights", [](GameObject* o) { o->AddComponent<PartyLightController>(); }, Numbered("LightContainer", 2),
         -30.0f, 29.0f, 9},
        {"club lights", [](GameObject* o) { o->AddComponent<ClubLightsController>(); }, Numbered("LightContainer", 3),
         -20.0f, 19.0f, 9},
        // Movements of at most 1.5 s: 40 s hold twelve swings out and back at the least.
        {"techno lasers", [](GameObject* o) { o->AddComponent<TechnoLaserController>(); },
         Numbered("LaserContainer", 7), -30.0f, 29.0f, 12},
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
            // A movement lasts at most 2 s, so 40 s hold nine swings out and back at the least.
            EXPECT_GE(t.returns, c.returns);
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

TEST_F(ShowAnimationsTest, EachCrowdBobsWithinItsBoundsAboveItsRestPositionAndComesBackToIt) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> add;
        std::vector<std::string> pieces;  // paths below the crowd's object
        float minJump;
        float maxJump;
        int landings;  // fewest full bobs in 10 s at the longest rise and fall
    };
    const Case cases[] = {
        {"menu",
         [](GameObject* o) { o->AddComponent<MainMenuCrowdAnimation>(); },
         {"CrowdBack", "CrowdMiddle"},
         0.5f,
         0.75f,
         6},
        {"club",
         [](GameObject* o) { o->AddComponent<Level2CrowdAnimation>(); },
         {"CrowdBack", "CrowdFront"},
         0.5f,
         0.75f,
         6},
        {"party", [](GameObject* o) { o->AddComponent<Level3CrowdAnimation>(); }, {"Part1", "Part2"}, 0.5f, 0.75f, 6},
        // Rise and fall of 0.6 to 0.9 s: five bobs at the least.
        {"techno",
         [](GameObject* o) { o->AddComponent<Level4CrowdAnimation>(); },
         {"Left", "Middle", "Right"},
         0.3f,
         0.5f,
         5},
        // 0.25 to 0.5 s: nine at the least.
        {"island",
         [](GameObject* o) { o->AddComponent<Level5CrowdAnimation>(); },
         {"Crowd/CrowdBack", "Crowd/CrowdMiddle", "CrowdFront/Dude1", "CrowdFront/Dude2", "CrowdFront/Dude3"},
         0.5f,
         0.75f,
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* crowd = GameObject::Create("Crowd");
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            GameObject* parent = crowd;
            const std::string& path = c.pieces[i];
            const size_t slash = path.find('/');
            if (slash != std::string::npos) {
                const std::string group = path.substr(0, slash);
                parent = crowd->Find(group) ? crowd->Find(group) : GameObject::Create(group, crowd);
            }
            GameObject* piece = GameObject::Create(slash == std::string::npos ? path : path.substr(slash + 1), parent);
            piece->transform.localPosition = {static_cast<float>(i), -2.0f, 0.5f};
        }
        c.add(crowd);
        struct Trace {
            GameObject* piece;
            glm::vec3 rest;
            float highest;
            int landings = 0;
            bool up = false;
        };
        std::vector<Trace> traces;
        for (const std::string& path : c.pieces) {
            GameObject* piece = crowd->Find(path);
            ASSERT_NE(piece, nullptr) << path;
            traces.push_back({piece, piece->transform.localPosition, piece->transform.localPosition.y});
        }
        for (int frame = 0; frame < 600; ++frame) {
            driver.Step();
            for (Trace& t : traces) {
                const glm::vec3 p = t.piece->transform.localPosition;
                ASSERT_NEAR(p.x, t.rest.x, 1e-5f);
                ASSERT_NEAR(p.z, t.rest.z, 1e-5f);
                ASSERT_GE(p.y, t.rest.y - 1e-5f) << t.piece->name;
                ASSERT_LE(p.y, t.rest.y + c.maxJump + 1e-5f) << t.piece->name;
                t.highest = std::max(t.highest, p.y);
                const bool atRest = std::abs(p.y - t.rest.y) < 1e-4f;
                if (atRest && t.up) ++t.landings;
                t.up = !atRest;
            }
        }
        for (const Trace& t : traces) {
            SCOPED_TRACE(t.piece->name);
            EXPECT_GE(t.landings, c.landings);
            EXPECT_GE(t.highest, t.rest.y + c.minJump - 1e-5f);
        }
        crowd->SetActive(false);
    }
}

TEST_F(ShowAnimationsTest, AMissingPieceIsLoggedAndTheOthersStillMove) {
    GameObject* lights = Stage("Lights", {"LightContainer", "LightContainer1"});
    auto* controller = lights->AddComponent<MainMenuLightsController>();
    driver.RunSeconds(1.0);
    EXPECT_EQ(controller->transformList.size(), 2u);
    EXPECT_EQ(engine::Log::Count("LightContainer4' is missing"), 1);
    EXPECT_NE(ZAngle(lights->Find("LightContainer1")), 0.0f);
}

// With the application state present the shows follow the player's Effects setting.
class ShowAnimationsEffectsTest : public GameTest {
protected:
    void SetEffects(bool on) { manager()->settings.SetValue(SettingsValuesNames::Effects, on); }
};

TEST_F(ShowAnimationsEffectsTest, EffectsOffFreezesTheShowsAndOnRestartsThem) {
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

TEST(LightsControllerSlerp, GlidesAlongTheArcWithItsDistanceMovingLinearly) {
    const glm::vec3 from{4.0f, 0.0f, 0.0f};
    const glm::vec3 to{0.0f, -2.0f, 0.0f};
    EXPECT_EQ(LightsController::SlerpPosition(from, to, 0.0f), from);
    const glm::vec3 end = LightsController::SlerpPosition(from, to, 1.0f);
    EXPECT_NEAR(glm::distance(end, to), 0.0f, 1e-5f);
    // Halfway round the quarter turn, at the mean of the two distances.
    const glm::vec3 half = LightsController::SlerpPosition(from, to, 0.5f);
    EXPECT_NEAR(glm::length(half), 3.0f, 1e-5f);
    EXPECT_NEAR(half.x, -half.y, 1e-5f);
    EXPECT_GT(half.x, 0.0f);
    // A fraction outside 0..1 is held to it.
    EXPECT_EQ(LightsController::SlerpPosition(from, to, -1.0f), from);
    EXPECT_NEAR(glm::distance(LightsController::SlerpPosition(from, to, 2.0f), to), 0.0f, 1e-5f);
    // Through the origin or exactly opposite there is no single arc: the light goes straight.
    EXPECT_EQ(LightsController::SlerpPosition({0, 0, 0}, to, 0.5f), glm::vec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(LightsController::SlerpPosition({1, 0, 0}, {-1, 0, 0}, 0.25f), glm::vec3(0.5f, 0.0f, 0.0f));
}

TEST_F(ShowAnimationsTest, SpotlightsRoamTheLowerHalfOfTheViewWithoutStopping) {
    GameObject* spots = GameObject::Create("Spotlights");
    for (int i = 0; i < LightsController::LIGHT_COUNT; ++i) {
        GameObject::Create("Light" + std::to_string(i), spots)->transform.localPosition = {0.0f, -2.0f, 5.0f};
    }
    auto* lights = spots->AddComponent<LightsController>();
    ASSERT_EQ(lights->lightList.size(), 5u);
    // Each glide ends within 4 s of real time and rests under 0.7 s, so in 20 s every light has
    // come to rest several times and ended in the lower half of the view.
    std::vector<int> rests(5, 0);
    std::vector<glm::vec3> last(5);
    for (int i = 0; i < 5; ++i) last[i] = lights->lightList[i]->transform.position();
    for (int frame = 0; frame < 60 * 20; ++frame) {
        driver.Step();
        for (int i = 0; i < 5; ++i) {
            const glm::vec3 now = lights->lightList[i]->transform.position();
            if (now == last[i]) ++rests[i];
            EXPECT_EQ(now.z, 5.0f) << "the light keeps its depth, glide after glide";
            last[i] = now;
        }
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(rests[i], 6) << "rests between glides";
        EXPECT_LT(rests[i], 60 * 20 / 2) << "mostly on the move";
        EXPECT_LE(last[i].y, 0.5f);
        EXPECT_GE(last[i].y, -lights->height / 2.0f - 0.5f);
        EXPECT_LE(std::abs(last[i].x), lights->width / 2.0f + 0.5f);
    }
}

}  // namespace
