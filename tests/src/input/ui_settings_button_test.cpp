// UISettingsButton: a toggle shows the stored setting whenever it is enabled and stores only on a
// click; a press dragged off flips its look alone.
#include <gtest/gtest.h>

#include "src/input/ui_settings_button.h"
#include "src/persistence/settings.h"
#include "src/screens/ui_builders.h"
#include "tests/src/screens/screens_test.h"

namespace {

class UISettingsButtonTest : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        clicks = UIBaseButton::ButtonClicked.Subscribe([this](UIBaseButton*, const EventArgs&) { ++clicked; });
        // A fresh record resets itself, raising its events, on its first read: that read first.
        Stored();
        changes = Settings::OnVibrationsChange.Subscribe([this] { ++changed; });
    }
    void TearDown() override {
        clicks.Reset();
        changes.Reset();
        ScreensTest::TearDown();
    }
    bool Stored() { return Settings::Instance()->GetBoolValue(SettingsValuesNames::Vibrations); }
    static void ExpectLook(UISettingsButton* toggle, bool on) {
        EXPECT_EQ(toggle->ButtonOn()->activeSelf(), on);
        EXPECT_EQ(toggle->ButtonOff()->activeSelf(), !on);
    }

    engine::Subscription clicks;
    engine::Subscription changes;
    int clicked = 0;
    int changed = 0;
};

TEST_F(UISettingsButtonTest, ADragOffFlipsOnlyTheLookAndTheStoredValueComesBackOnEnable) {
    UISettingsButton* toggle = UIBuilders::SettingsToggle("Vibrations", nullptr, {0.0f, 0.0f, 0.0f},
                                                          SettingsValuesNames::Vibrations, "VIBRATION");
    ASSERT_FALSE(Stored());
    EXPECT_FALSE(toggle->IsActive());
    ExpectLook(toggle, false);

    Touch({0.0f, 0.0f}, {{0.5f, 0.0f}, {5.0f, 0.0f}});  // pressed, dragged off, lifted elsewhere
    EXPECT_TRUE(toggle->IsActive());
    ExpectLook(toggle, true);
    EXPECT_FALSE(Stored());
    EXPECT_EQ(changed, 0);

    toggle->gameObject()->SetActive(false);
    toggle->gameObject()->SetActive(true);
    EXPECT_FALSE(toggle->IsActive()) << "enabled again, it shows what is stored";
    ExpectLook(toggle, false);

    Touch({0.0f, 0.0f});
    EXPECT_TRUE(Stored());
    EXPECT_EQ(changed, 1) << "storing raises the setting's own event";
    EXPECT_EQ(clicked, 0) << "a settings toggle's click is not announced to the screens";
    ExpectLook(toggle, true);
}

}  // namespace
