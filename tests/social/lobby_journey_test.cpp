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
  // The first rank opens five characters: four on the first page and one on a second.
  EXPECT_EQ(chest.CharacterCount(), 5);
  EXPECT_EQ(chest.PageCount(), 2);
  ASSERT_TRUE(FindNode("season_rewards_popup/Body/Characters/Dots"));
  const auto shownCards = [] {
    std::vector<Node*> shown;
    for (Node* page : FindNode("season_rewards_popup/Body/Characters/Pages")->Children()) {
      if (page->IsActiveInHierarchy()) std::ranges::copy(page->Children(), std::back_inserter(shown));
    }
    return shown;
  };
  EXPECT_EQ(shownCards().size(), 4u);
  const Vec2 card = PositionOf(*shownCards().front());
  Drag(card, card + Vec2(300, 0));
  RunSeconds(0.5);
  EXPECT_EQ(shownCards().size(), 1u) << "the second page";
  Screenshot("season_rewards_popup_second_page");
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::SeasonRewardsPopup)) << "a drag is no tap on the card";
  PressKey(Key::Escape);  // The back key closes it as its button does.
  WaitUntilClosed(ScreenNames::SeasonRewardsPopup);

  Tap("multiplayer/EditTeam_Btn");
  WaitForScreen(ScreenNames::CharacterSelect);
  Tap("character_select/BackButton");
  auto& lobbyAgain = WaitForScreen(ScreenNames::Multiplayer);
  WaitUntil([&] { return lobbyAgain.IsInteractable(); }, "the lobby after the team");

  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
}

}  // namespace
}  // namespace tarvo
