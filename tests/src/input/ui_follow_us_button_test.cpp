// UIFollowUsButton and FollowUs: each kind opens its own link, on a release without a pan,
// wherever the finger is lifted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/link_service.h"
#include "src/input/follow_us.h"
#include "src/input/links_config.h"
#include "src/input/ui_follow_us_button.h"
#include "src/screens/ui_builders.h"
#include "tests/src/screens/screens_test.h"

using engine::platform::LinkService;
using Kind = FollowUs::TypeOfFollow;

namespace {

class UIFollowUsButtonTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LinkService::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        LinkService::SetOpener({});
        ScreensTest::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(UIFollowUsButtonTest, EachKindHasItsOwnLinkAndAnyOtherValueNone) {
    struct Case {
        Kind kind;
        const char* linkName;
    };
    const Case cases[] = {{Kind::Facebook, "FACEBOOK_LINK"},
                          {Kind::Website, "WEBSITE_LINK"},
                          {Kind::Twitter, "TWITTER_LINK"},
                          {Kind::GooglePlus, "GOOGLEP_LINK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linkName);
        EXPECT_FALSE(FollowUs::FollowUsToString(c.kind).empty());
        EXPECT_EQ(FollowUs::FollowUsToString(c.kind), LinksConfig::Get(c.linkName));
    }
    EXPECT_EQ(FollowUs::FollowUsToString(static_cast<Kind>(7)), "");
}

TEST_F(UIFollowUsButtonTest, OpensOnAReleaseWithoutAPanEvenOffTheButton) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> path;  // after the press at the button's centre
        bool opens;
    };
    const Case cases[] = {
        {"a tap", {}, true},
        {"lifted far off the button without panning on it", {{5.0f, 0.0f}}, true},
        {"dragged across the button", {{0.3f, 0.0f}, {0.1f, 0.2f}}, false},
    };
    UIBuilders::FollowUsButton(nullptr, {0.0f, 0.0f, 0.0f}, Kind::Website);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        Touch({0.0f, 0.0f}, c.path);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{FollowUs::WEBSITE_LINK()} : std::vector<std::string>{});
    }
}

}  // namespace
