/*
 * Plays through ranked terms and seasons as a player meets them. Match results are written
 * straight into the test server's storage, a term or season is ended on the server, and the game's
 * screens are then checked for the chest, rank, leaderboard and arenas that follow. The running
 * game is not told of a stored match, so a test boots to the home screen again where the start-up
 * should read it, and leaves that out where the lobby itself has to find out. The fixture's
 * helpers hold the steps that several tests share, from the stored match to the emptied chest.
 */
#include "base/system_clock.h"
#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/controls/button.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/arenas/arena_select_screen.h"
#include "game/social/friends/friends_list_cell.h"
#include "game/social/leaderboards/leaderboard_popup.h"
#include "game/social/lobby/online_match_screen.h"
#include "game/social/seasons/season_end_screen.h"
#include "server/backend.h"
#include "server/functions/standing.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class SeasonJourney : public GameTest {
 protected:
  static constexpr double LOBBY_PATIENCE_SECONDS = 120;
  static constexpr float SMALLEST_TEXT = 32;

  /// As the battle server records one ranked match of the player's.
  void PlayRanked(int pointChange) { PlayRanked(std::vector{pointChange}); }
  // Opens a second backend on the server's own data and saves the player's standing in one write.
  // Several changes are added one after another but count as one noted match. The player must have
  // logged in before, since the id comes from the session.
  void PlayRanked(const std::vector<int>& pointChanges) {
    const SystemClock clock;
    // The offset is the gap between the server's time and this process's clock, so that the match
    // is recorded in the server's present and falls in its current term.
    Backend backend({.DataDirectory = server.DataDirectory(),
                     .Database = server.Database().Address(),
                     .TitleDataDirectory = server.TitleDataDirectory(),
                     .ClockOffset = server.Now() - clock.UtcNow()},
                    clock);
    const std::string id = PlayFabManager::instance()->PlayFabId;
    backend.Storage.Write([&](Sql& sql) {
      Standing standing(tarvo::Player(sql, id, backend.Now()), backend.Title, backend.Now());
      for (const int change : pointChanges)
        standing.AddPoints(change);
      standing.NoteRankedMatch();
      standing.Save();
    });
  }

  // The message box is shared by other messages, so its text decides. It is compared with the
  // translated term, which keeps the check good in any language, and the node is looked up first
  // because the screen can be showing before its text is there.
  bool IsClaimRefused() {
    return Ui().IsShowing(ScreenNames::PopupGenericMessage) && FindNode("popup_generic_message/Message") &&
           TextOf("popup_generic_message/Message") ==
               UIManager::TranslateTerm(OnlineMatchScreen::SEASON_CLAIM_FAILED);
  }

  /// Taps the season's end and its chest away until both have gone.
  void TapThroughTheChest() {
    // The condition does the tapping as well as the checking: it runs again and again while
    // waiting, and taps on frames whose number divides by 20, such as 40 and 60, rather than on
    // each one.
    WaitUntil(
        [&] {
          // Only while the season's end takes them, so that none reaches the lobby.
          if (Node* tap = FindNode("season_end/Tap"); tap && Time::FrameCount() % 20 == 0)
            TapAt(PositionOf(*tap));
          // Both screens must be gone, since the rewards can still be up when one of the two has
          // closed.
          return !Ui().IsShowing(ScreenNames::SeasonEnd) && !Ui().IsShowing(ScreenNames::GachaRewards);
        },
        "the chest's rewards", 120);
  }

  /// Opens the lobby, which shows what the ended term earned, and taps through its chest, which says what
  /// has ended by the term `endedTitle`.
  void CollectInLobby(const std::string& shotName, const char* endedTitle) {
    // Starts from the home screen and ends in a lobby that takes input, so the caller can go on at
    // once with the back button.
    Tap("MultiPlayerLaunchButton");
    // The lobby sets up its arena and team first, which on a busy machine outlasts the usual wait. There a
    // claim can also go unanswered, and the player asks again, as the lobby offers.
    WaitUntil(
        [&] {
          // The retry is tapped only when the message is the refused claim, so that another
          // message is not accepted unseen and still fails the wait.
          if (Node* retry = FindNode("popup_generic_message/AcceptButton");
              retry && IsClaimRefused() && Time::FrameCount() % 20 == 0)
            TapAt(PositionOf(*retry));
          return Ui().IsShowing(ScreenNames::SeasonEnd);
        },
        "the season's end", LOBBY_PATIENCE_SECONDS);
    auto& seasonEnd = WaitForScreen(ScreenNames::SeasonEnd);
    RunSeconds(1.6);
    Screenshot(shotName);
    // Nothing is tapped up to here: the chest has to follow the season's end by itself.
    WaitUntil([&] { return Ui().IsShowing(ScreenNames::GachaRewards); }, "the chest");
    RunSeconds(0.5);
    Screenshot(shotName + "_chest");
    EXPECT_EQ(dynamic_cast<SeasonEndScreen&>(seasonEnd).CurrentRank().Id, "rank_bronze");
    EXPECT_EQ(TextOf("season_end/ChestCaption/Title"), UIManager::TranslateTerm(endedTitle))
        << "the chest says what has ended";
    // The translated term is itself the format string, known only at run time, hence
    // `fmt::runtime`; the rank's translated name fills its placeholder.
    EXPECT_EQ(TextOf("season_end/ChestCaption/Rank"),
              fmt::format(fmt::runtime(UIManager::TranslateTerm(SeasonEndScreen::RANK_CHEST_TERM)),
                          UIManager::TranslateTerm("IDS_TARVO_D01_UI_RANK_BRONZE")))
        << "and whose chest it is";
    EXPECT_EQ(TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{});
    TapThroughTheChest();
    auto& lobby = WaitForScreen(ScreenNames::Multiplayer);
    // Being shown is not enough, as the lobby may still be setting itself up and would not take
    // the next tap.
    WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby");
  }
};

TEST_F(SeasonJourney, AnEndedTermAndThenSeasonEachShowTheirChestOnce) {
  BootToHome();
  // Ending the season first puts the test at a known start. Otherwise the term ended below might
  // be the season's last, and the chest would carry the other title.
  ASSERT_EQ(server.End("season"), 0) << "a season that starts now, in its first term";
  PlayRanked(120);
  ASSERT_EQ(server.End("term"), 0) << server.Log();
  BootToHome();
  // Read after the restart and before the lobby is opened, so that the chest alone accounts for
  // the difference.
  const int gems = Player().HardCurrency();
  CollectInLobby("season_end_term", SeasonEndScreen::TERM_TITLE_TERM);
  EXPECT_GT(Player().HardCurrency(), gems);
  EXPECT_FALSE(Player().HasSeasonRewards());

  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
  // Notes a ranked match without adding points. The bronze that `CollectInLobby` expects again
  // therefore has to come from the 120 points of before.
  PlayRanked(0);
  ASSERT_EQ(server.End("season"), 0) << server.Log();
  BootToHome();
  CollectInLobby("season_end_season", SeasonEndScreen::SEASON_TITLE_TERM);
  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
  Tap("MultiPlayerLaunchButton");
  WaitUntil([] { return Ui().IsShowing(ScreenNames::Multiplayer); }, "the lobby");
  // Gives a repeated chest time to appear; checked at once, its absence would prove nothing.
  RunSeconds(1);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::SeasonEnd)) << "each chest shows once";
}

TEST_F(SeasonJourney, AGameStillRunningWhenTheSeasonEndsEarlyLearnsOfItInTheLobby) {
  BootToHome();
  PlayRanked(120);  // A ranked match of this session's.
  // Copied as a string, because the record it comes from is expected to change below.
  const std::string season = Player().CurrentSeasonData()->CurrentSeason;
  // No `BootToHome` follows, so the game still holds the old season's data when it enters the
  // lobby.
  ASSERT_EQ(server.End("season"), 0) << server.Log();
  // The helper compares with translated terms, so the same checks, the one for text faults
  // included, now run on the Spanish texts.
  Localization::SetLanguage("es");
  CollectInLobby("season_end_unrestarted", SeasonEndScreen::SEASON_TITLE_TERM);
  EXPECT_NE(Player().CurrentSeasonData()->CurrentSeason, season) << "the record of the new season";
  const std::string countdown = TextOf("multiplayer/Season/Countdown");
  // `std::stoi` reads the number at the start and ignores what follows it. Even the shortest
  // month, 28 days, has 27 whole days left just after it begins.
  EXPECT_GE(std::stoi(countdown), 27) << countdown << ", the new season's month";
}

TEST_F(SeasonJourney, AClaimThatFailsSaysSoAndIsMadeAgain) {
  // The order matters: the match must fall in the term that is then ended, and the restart must
  // learn of the reward while the server still answers. Only then is the server stopped, so that
  // the claim is what fails.
  BootToHome();
  ASSERT_EQ(server.End("season"), 0);
  PlayRanked(120);
  ASSERT_EQ(server.End("term"), 0) << server.Log();
  BootToHome();
  const int gems = Player().HardCurrency();
  server.Stop();
  Tap("MultiPlayerLaunchButton");
  WaitUntil([&] { return IsClaimRefused(); }, "the word that the chest did not come", LOBBY_PATIENCE_SECONDS);
  auto& lobby = WaitForScreen(ScreenNames::Multiplayer);
  EXPECT_TRUE(lobby.IsInteractable()) << "the lobby does not wait for it";
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::SeasonEnd));
  // A failed claim must leave the reward marked as due, or the retry would have nothing to ask
  // for.
  EXPECT_TRUE(Player().HasSeasonRewards()) << "the chest is still due";
  Screenshot("season_claim_failed");

  // The server has to be back before the retry is tapped, as that tap sends the claim again.
  server.Start();
  Tap("popup_generic_message/AcceptButton");
  WaitForScreen(ScreenNames::SeasonEnd);
  TapThroughTheChest();
  WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby");
  // The balance was read before the failed claim, so this covers both attempts: the chest was paid
  // in the end.
  EXPECT_GT(Player().HardCurrency(), gems);
  EXPECT_FALSE(Player().HasSeasonRewards());
}

TEST_F(SeasonJourney, TheLobbyShowsTheNewRankAndLeadsToItsLeaderboard) {
  BootToHome();
  PlayRanked(120);
  // The points went into storage behind the game's back; starting again makes it read them.
  BootToHome();
  Tap("MultiPlayerLaunchButton");
  auto& lobby = dynamic_cast<OnlineMatchScreen&>(WaitForScreen(ScreenNames::Multiplayer));
  WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby");
  EXPECT_EQ(lobby.CurrentRankIndex(), 1) << "bronze";
  EXPECT_EQ(TextOf("multiplayer/RankCard/Points"), "120");
  RunSeconds(1);
  Screenshot("lobby_bronze");

  Tap("multiplayer/RankCard");
  auto& board = dynamic_cast<LeaderboardPopup&>(WaitForScreen(ScreenNames::Leaderboard));
  // Filling goes on after the screen takes input, so both are awaited before the rows are counted.
  WaitUntil([&] { return board.IsInteractable() && !board.IsFilling(); }, "the leaderboard");
  EXPECT_EQ(board.ShownRankIndex(), 1);
  // One row, as this player is the only one to have reached bronze on the test's server. It also
  // guards the `front()` below.
  ASSERT_EQ(board.Rows().size(), 1u);
  EXPECT_EQ(board.Rows().front()->RankNumberText().Text(), "120");
  RunSeconds(0.5);
  Screenshot("leaderboard");
  // Rank 0 is the one below bronze, where the player stood before the 120 points.
  board.SetCurrentRank(0);
  WaitUntil([&] { return !board.IsFilling(); }, "the rookies");
  EXPECT_TRUE(board.Rows().empty()) << "the player has left that rank's board";
  EXPECT_TRUE(FindNode("leaderboard/Empty")) << "the empty board says so";
  RunSeconds(0.5);
  Screenshot("leaderboard_empty");
  Tap("leaderboard/BackButton");
  WaitUntilClosed(ScreenNames::Leaderboard);
}

TEST_F(SeasonJourney, ANewlyReachedArenaCanBePicked) {
  BootToHome();
  PlayRanked(120);  // Into bronze, which opens the second arena.
  BootToHome();
  Tap("MultiPlayerLaunchButton");
  auto& lobby = WaitForScreen(ScreenNames::Multiplayer);
  WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby");
  // Reaching bronze opens the second arena but does not select it: the lobby still names the
  // first.
  EXPECT_EQ(TextOf("multiplayer/ArenaButton/Name"), "Dusk Pier");

  Tap("multiplayer/ArenaButton");
  auto& arenas = dynamic_cast<ArenaSelectScreen&>(WaitForScreen(ScreenNames::ArenaSelect));
  WaitUntil([&] { return arenas.IsInteractable(); }, "the arenas");
  // Checked with an assertion that ends the test, since the lines below index into the list.
  ASSERT_EQ(arenas.ArenaList().size(), 4u);
  EXPECT_TRUE(arenas.IsUnlocked(arenas.ArenaList()[1]));
  EXPECT_FALSE(arenas.IsUnlocked(arenas.ArenaList()[2]));
  arenas.ScrollTo(2);
  EXPECT_FALSE(FindNode("arena_select/AcceptButton")->Get<Button>()->IsInteractable()) << "a locked arena";
  // Called directly, past the disabled button, to show that the method itself refuses a locked
  // arena and leaves the screen open.
  arenas.AcceptArenaSelection();
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::ArenaSelect));
  arenas.ScrollTo(1);
  RunSeconds(0.5);
  Screenshot("arena_select");
  Tap("arena_select/AcceptButton");
  WaitUntilClosed(ScreenNames::ArenaSelect);
  WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby again");
  // The choice is checked twice, in the player's data and in the name that the lobby shows.
  EXPECT_EQ(Player().SelectedArena(), "arena_02");
  EXPECT_EQ(TextOf("multiplayer/ArenaButton/Name"), "Lantern Market");
}

}  // namespace
}  // namespace tarvo
