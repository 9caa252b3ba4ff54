/*
 * Checks the currency bar as screens open and close, as balances change, and when it is tapped or
 * receives a reward. The fixture sets 1250 gold and 100 gems before showing the first page. One
 * bar serves the whole stack and moves to the screen that asks for it, so a path such as
 * "next/Gold/Amount" also proves where it hangs.
 */
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/widgets/status_hud.h"
#include "support/local_packages.h"
#include "support/stacked_screens.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

class StatusBar : public StackedScreens {
 protected:
  StatusBar() {
    player.SetCurrency("GD", 1250, false);
    player.SetCurrency("GM", 100, false);
    Show(Define("page", R"("hasStatusHud": "ShowInteractable",)"));
  }

  static StatusHud& Bar() { return *Ui().StatusHudInstance(); }
  static std::string TextOf(std::string_view name) { return FindNode(name)->Get<Label>()->Text(); }

  // The player data must exist before the constructor's body, which sets the balances; as a member
  // initializer it does.
  PlayFabUserData& player = *Spawn(R"({"PlayFabManager": {}, "PlayFabUserData": {}})").Get<PlayFabUserData>();
};

TEST_F(StatusBar, FollowsTheActiveScreen) {
  TarvoScreen& overlay = Show(DefineOverlay("overlay", R"("hasStatusHud": "ShowNotInteractable",)"));
  EXPECT_EQ(Bar().GetNode().Parent(), &overlay.GetNode());
  Show(DefineOverlay("cover", R"("hasStatusHud": "Hide",)"));
  EXPECT_EQ(FindNode("StatusHud"), nullptr);
  // The first step back closes the cover that hides the bar, the second closes the overlay, and
  // the bar must then be on the page again.
  GoBack();
  GoBack();
  EXPECT_NE(FindNode("page/StatusHud"), nullptr);

  Show(Define("next", R"("hasStatusHud": "ShowInteractable",)"));
  EXPECT_EQ(TextOf("next/Gold/Amount"), "1250");
}

TEST_F(StatusBar, CountsToTheNewestBalance) {
  player.SetCurrency("GD", 250, true);
  RunSeconds(0.5);
  // The count takes about a second, so halfway from 1250 to 250 it should show about 750; the
  // margin of 50 allows for frame timing.
  EXPECT_NEAR(std::stoi(TextOf("Gold/Amount")), 750, 50);
  // This arrives while the count to 250 is still running, and the bar must end on 5000, not on the
  // older target.
  player.SetCurrency("GD", 5000, true);
  RunSeconds(1.1);
  EXPECT_EQ(TextOf("Gold/Amount"), "5000");

  Bar().AddHardCurrency(900, true);
  // Setting 40 without a count must also end the count to 900 begun just before, or the text would
  // finish at 900.
  Bar().AddHardCurrency(40, false);
  RunSeconds(1.1);
  EXPECT_EQ(TextOf("Gems/Amount"), "40");
}

TEST_F(StatusBar, ShowsThePortraitExplainsACurrencyAndTakesInARewardsFlight) {
  UseLocalPackages(*this);
  GameData::SetBattle(RealBattleData());
  Bar().LoadIcon("vekt_01");
  WaitUntil([] { return FindNode("PlayerLevelGroup/Picture")->Get<Image>()->GetSprite() != nullptr; });

  Tap("Gold");
  // Tapping another currency moves the explanation to it, and tapping the same one again, as at
  // the end of this test, closes it.
  Tap("Gems");
  EXPECT_EQ(TextOf("Gems/InfoBox/Text"), UIManager::TranslateTerm("IDS_TARVO_D01_UI_STATUSHUD_TOOLTIP_GEMS"));

  bool landed = false;
  Bar().AnimateFromScreenPosition(FindNode("Back")->Position(), "GD", [&] { landed = true; });
  RunSeconds(0.5);
  Screenshot("status_bar");
  // The callback holds a reference to `landed`, so the test stays until the flight has ended.
  WaitUntil([&] { return landed; });
  Tap("Gems");
  EXPECT_EQ(FindNode("InfoBox"), nullptr);
}

TEST_F(StatusBar, APurchasePopupShowsTheBalanceAndCancelsFromItsCorner) {
  bool cancelled = false;
  Ui().ShowPurchasePopup("", "Buy the lantern chest?", "GM", "80 <sprite=0>", {}, [&] { cancelled = true; });
  WaitForScreen(ScreenNames::PopupGenericMessage);
  Screenshot("popup_purchase");
  // The price is in GM, so the popup shows the gem balance of 100 set by the fixture.
  EXPECT_EQ(TextOf("Balance/Amount"), "100");
  EXPECT_EQ(FindNode("CancelButton"), nullptr);
  // There is no cancel button, so closing from the corner has to call the cancel callback.
  Tap("CloseButton");
  EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace tarvo
