// UIBonusesButton: the icon of the bonus on offer, following the offer while enabled.
#include <gtest/gtest.h>

#include <string>

#include "src/input/ui_bonuses_button.h"
#include "src/screens/ui_builders.h"
#include "src/scoring/bonuses_controller.h"
#include "tests/src/screens/screens_test.h"

namespace {

class UIBonusesButtonTest : public ScreensTest {
protected:
    void TearDown() override {
        BonusesController::currentBonus = BonusesKind::None;
        ScreensTest::TearDown();
    }
    static void Offer(BonusesKind kind) {
        BonusesController::currentBonus = kind;
        BonusesController::OnBonusChange.Invoke();
    }
    // The names of the icons shown.
    static std::string Shown(UIBonusesButton* button) {
        std::string shown;
        for (engine::GameObject* icon :
             {button->moreLives3(), button->moreLives6(), button->autoPlayer(), button->comboBooster()}) {
            if (icon->activeSelf()) shown += icon->name;
        }
        return shown;
    }
};

TEST_F(UIBonusesButtonTest, ShowsTheIconOfTheOfferAndNoneWithoutOne) {
    BonusesController::currentBonus = BonusesKind::MoreMisses;
    UIBonusesButton* button = UIBuilders::BonusesButton(nullptr, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(button->buttonClickAction, GUIModel::GuiActions::Bonuses);
    EXPECT_EQ(Shown(button), "3MoreLives") << "enabled, it shows the offer of the moment";

    struct Case {
        BonusesKind kind;
        const char* icon;
    };
    const Case cases[] = {{BonusesKind::AutoPlayer, "AutoPlayer"},
                          {BonusesKind::ComboBooster, "ComboBooster"},
                          {BonusesKind::MoreMisses, "3MoreLives"},
                          {BonusesKind::MoreMoreMisses, "6MoreLives"},
                          {BonusesKind::None, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        Offer(c.kind);
        EXPECT_EQ(Shown(button), c.icon);
    }

    button->gameObject()->SetActive(false);
    Offer(BonusesKind::AutoPlayer);
    EXPECT_EQ(Shown(button), "") << "a hidden button does not follow the offer";
    button->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(button), "AutoPlayer");
}

}  // namespace
