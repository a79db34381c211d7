// LinkService: only http and https links with a host reach the system, never anything else.
#include "engine/platform/link_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/engine_test.h"

using engine::Log;
using engine::platform::LinkService;

namespace {

class LinkServiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LinkService::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        LinkService::SetOpener({});
        EngineTest::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(LinkServiceTest, OpensWebLinksAndRefusesEverythingElse) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://drumfall.example.com/", true},
        {"http://drumfall.example.com/a?b=c#d", true},
        {"HTTPS://Drumfall.Example.com", true},
        {"ftp://drumfall.example.com/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.drumfall.game", false},
        {"https://", false},
        {"https:///path", false},
        {"https://drumfall.example.com/a b", false},
        {"https://drumfall.example.com/\n--flag", false},
        {"https://drumfall.example.com/;$(reboot)", true},  // harmless: it never meets a shell
        {"drumfall.example.com", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        opened.clear();
        Log::Clear();
        EXPECT_EQ(LinkService::IsAllowed(c.url), c.opens);
        EXPECT_EQ(LinkService::Open(c.url), c.opens);
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{c.url} : std::vector<std::string>{});
        EXPECT_EQ(Log::Count(engine::LogLevel::Warning, "link refused"), c.opens ? 0 : 1);
    }
}

TEST_F(LinkServiceTest, WithoutAWindowTheSystemOpenerOnlyLogsTheLink) {
    LinkService::SetOpener({});
    EXPECT_FALSE(LinkService::Open("https://drumfall.example.com/"));
    EXPECT_EQ(Log::Count("link not opened in a run without a window: https://drumfall.example.com/"), 1);
}

}  // namespace
