#include "base/system_clock.h"
#include "engine/time/time.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/social/lobby/online_match_screen.h"
#include "game/social/seasons/season_end_screen.h"
#include "server/backend.h"
#include "server/functions/standing.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class SeasonJourney : public GameTest {
 protected:
  /// As the battle server records one ranked match of the player's.
  void PlayRanked(int pointChange) {
    const SystemClock clock;
    Backend backend({.DataDirectory = server.DataDirectory(),
                     .TitleDataDirectory = server.TitleDataDirectory(),
                     .ClockOffset = server.Now() - clock.UtcNow()},
                    clock);
    const std::string id = PlayFabManager::instance()->PlayFabId;
    backend.Storage.Write([&](Sql& sql) {
      Standing standing(tarvo::Player(sql, id, backend.Now()), backend.Title, backend.Now());
      standing.AddPoints(pointChange);
      standing.NoteRankedMatch();
      standing.Save();
    });
  }

  /// Opens the lobby, which shows what the ended term earned, and taps through its chest.
  void CollectInLobby(const std::string& shotName) {
    Tap("MultiPlayerLaunchButton");
    auto& seasonEnd = WaitForScreen(ScreenNames::SeasonEnd);
    RunSeconds(1.6);
    Screenshot(shotName);
    WaitUntil([&] { return Ui().IsShowing(ScreenNames::GachaRewards); }, "the chest");
    RunSeconds(0.5);
    Screenshot(shotName + "_chest");
    EXPECT_EQ(dynamic_cast<SeasonEndScreen&>(seasonEnd).CurrentRank().Id, "rank_bronze");
    WaitUntil(
        [&] {
          if (Time::FrameCount() % 20 == 0) TapAt({270, 480});
          return !Ui().IsShowing(ScreenNames::SeasonEnd) && !Ui().IsShowing(ScreenNames::GachaRewards);
        },
        "the chest's rewards", 120);
    auto& lobby = WaitForScreen(ScreenNames::Multiplayer);
    WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby");
  }
};

TEST_F(SeasonJourney, AnEndedTermAndThenSeasonEachShowTheirChestOnce) {
  BootToHome();
  ASSERT_EQ(server.End("season"), 0) << "a season that starts now, in its first term";
  PlayRanked(120);
  ASSERT_EQ(server.End("term"), 0) << server.Log();
  BootToHome();
  const int gems = Player().HardCurrency();
  CollectInLobby("season_end_term");
  EXPECT_GT(Player().HardCurrency(), gems);
  EXPECT_FALSE(Player().HasSeasonRewards());

  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
  PlayRanked(0);
  ASSERT_EQ(server.End("season"), 0) << server.Log();
  BootToHome();
  CollectInLobby("season_end_season");
  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
  Tap("MultiPlayerLaunchButton");
  WaitUntil([] { return Ui().IsShowing(ScreenNames::Multiplayer); }, "the lobby");
  RunSeconds(1);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::SeasonEnd)) << "each chest shows once";
}

}  // namespace
}  // namespace tarvo
