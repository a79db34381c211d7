// LinksConfig: the links file read once, entries that are not web links dropped.
#include "src/input/links_config.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/link_service.h"
#include "engine/resources/resources.h"
#include "tests/support/engine_test.h"

using engine::Log;

namespace {

class LinksConfigTest : public EngineTest {
protected:
    void TearDown() override {
        // Roots and links are static. The roots are cleared before Reload so that this test's file
        // is not picked up again for the next test.
        engine::Resources::SetRoots({});
        LinksConfig::Reload();
        EngineTest::TearDown();
    }
};

TEST_F(LinksConfigTest, TheShippedFileHasEveryLinkTheGameOpens) {
    engine::Resources::SetRoots({DRUMFALL_SOURCE_DIR "/assets"});
    // Drops links kept from an earlier read, so the answers below come from the shipped file.
    LinksConfig::Reload();
    for (const char* name :
         {"RATE_US_LINK", "EXTERNAL_AD_LINK", "FACEBOOK_LINK", "WEBSITE_LINK", "TWITTER_LINK", "GOOGLEP_LINK"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(engine::platform::LinkService::IsAllowed(LinksConfig::Get(name)));
    }
    EXPECT_EQ(Log::Count(engine::LogLevel::Warning, ""), 0);
}

TEST_F(LinksConfigTest, EntriesWithoutANameOrAWebLinkAreSkipped) {
    // One of the four entries survives. The file: address and the link without a name each leave a
    // warning, and the element that is not a link is passed over.
    const auto links = LinksConfig::Parse(R"(<links>
        <link name="WEBSITE_LINK" url="https://drumfall.example.com/"/>
        <link name="EVIL" url="file:///etc/passwd"/>
        <link url="https://nameless.example.com/"/>
        <other name="IGNORED" url="https://x.example.com/"/>
      </links>)");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.at("WEBSITE_LINK"), "https://drumfall.example.com/");
    EXPECT_EQ(Log::Count(engine::LogLevel::Warning, "EVIL is skipped"), 1);
    EXPECT_EQ(Log::Count(engine::LogLevel::Warning, "without a name"), 1);

    // Parse has to return an empty map instead of throwing, for empty text, cut-off markup, a
    // well-formed document with another root, and bytes that are not XML.
    for (const char* broken : {"", "<links", "<settings/>", "\xff\xfe garbage"}) {
        SCOPED_TRACE(broken);
        EXPECT_TRUE(LinksConfig::Parse(broken).empty());
    }
}

TEST_F(LinksConfigTest, AMissingFileOrNameGivesAnEmptyLinkReportedOnce) {
    LinksConfig::Reload();  // no resource roots: no file
    EXPECT_EQ(LinksConfig::Get("FACEBOOK_LINK"), "");
    // The second request must give the same empty answer without logging again, which the count of
    // 1 below confirms.
    EXPECT_EQ(LinksConfig::Get("FACEBOOK_LINK"), "");
    EXPECT_EQ(Log::Count(engine::LogLevel::Warning, "no link named FACEBOOK_LINK"), 1);
}

}  // namespace
