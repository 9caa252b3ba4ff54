#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/social/lobby/online_match_screen.h"
#include "game/social/seasons/season_rewards_popup.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class LobbyJourney : public GameTest {
 protected:
  static OnlineMatchScreen& Lobby() { return *Ui().GetScreen<OnlineMatchScreen>(ScreenNames::Multiplayer); }

  void OpenLobby() {
    Tap("MultiPlayerLaunchButton");
    WaitForScreen(ScreenNames::Multiplayer);
    WaitUntil([] { return Lobby().IsInteractable(); }, "the lobby");
    RunSeconds(1);
  }
};

TEST_F(LobbyJourney, VersusOpensTheLobbyWithTheTeamTheLadderAndTheSeason) {
  BootToHome();
  OpenLobby();
  const LoadoutWidget* widget = LoadoutWidget::Instance();
  ASSERT_TRUE(widget);
  WaitUntil([&] { return !widget->LoadingModels(); }, "the team");
  RunSeconds(2);
  Screenshot("lobby");
  EXPECT_EQ(Lobby().CurrentRankIndex(), 0);
  EXPECT_NE(TextOf("multiplayer/Season/Countdown"), OnlineMatchScreen::NO_COUNTDOWN);

  Tap("Content/RankTemplate/ChestButton");
  auto& chest = dynamic_cast<SeasonRewardsPopup&>(WaitForScreen(ScreenNames::SeasonRewardsPopup));
  WaitUntil([&] { return chest.IsInteractable(); }, "the rank's chest");
  RunSeconds(0.5);
  Screenshot("season_rewards_popup");
  Tap("season_rewards_popup/CloseButton");
  WaitUntilClosed(ScreenNames::SeasonRewardsPopup);

  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
}

}  // namespace
}  // namespace tarvo
