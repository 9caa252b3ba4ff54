/*
 * Opens the match result screen with hand-written result strings and checks what it shows, what it
 * credits and where it leads. The helper sets the mode and outcome, opens the screen and then
 * withdraws the outcome, so that the battle does not react to it as well. The ranked, tour and
 * tutorial cases each use their own form of the colon-separated string. Loops that open the screen
 * more than once close it between rounds, and global state such as the language is put back at the
 * end.
 */
#include "engine/localization/localization.h"
#include "game/backend/game_data.h"
#include "game/battle/results/match_result_screen.h"
#include "rewards_fixture.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;

class MatchResult : public RewardsFixture {
 protected:
  // The mode and outcome are set before opening and the outcome is cleared straight after, so the
  // screen has to take it up while it opens.
  void ShowResult(GameMode mode, bool won, std::string result, MatchResultScreen::TutorialHook hook = {}) {
    GameData::Mode().CurrentGameMode = mode;
    Director().BattleOutcome = won ? tarvocore::GameOutcome::Player1Win : tarvocore::GameOutcome::Player2Win;
    Open(ScreenNames::MatchResult, {result, "", hook});
    // Or a running battle would answer the outcome with a result screen of its own.
    Director().BattleOutcome = tarvocore::GameOutcome::None;
    Director().StopAllRoutines();
  }

  void StandInArena() {
    StartBattle();
    FreezeBoards();
    RunSeconds(2);
    Client().SetEnabled(false);
  }
};

TEST_F(MatchResult, ARankedWinCreditsGoldAndPointsOnceAndPromotes) {
  StandInArena();
  const int gold = UserData().SoftCurrency();
  // The record already holds the new total, while the result string says 90 to 108. The screen
  // must still show +18, and adding the difference to the record again would give 126.
  UserData().Points = 108;  // As after a best damage, which reads the statistics again.
  ShowResult(GameMode::PVPOnline, true, "1:0:90:108:35");
  RunSeconds(1.3);
  EXPECT_EQ(TextOf("Hook1/card/Body/Content/Picture/RewardAmount"), "+18");
  Screenshot("result_ranked_win");

  WaitForScreen(ScreenNames::PopupRankUp);
  RunSeconds(2.2);
  EXPECT_TRUE(FindNode("InEffects"));
  EXPECT_EQ(TextOf("NewRank/TitleBar/RankName"), "Bronze");
  Screenshot("rank_up");
  Tap("popup_rank_up");
  WaitUntilClosed(ScreenNames::PopupRankUp);

  // Time enough for a second credit to show: the gold may have grown by 35 only once.
  RunSeconds(6);
  EXPECT_EQ(UserData().Points, 108);
  EXPECT_EQ(UserData().SoftCurrency(), gold + 35);
  EXPECT_EQ(TextOf("ContinueText"), "Tap to Continue");
}

TEST_F(MatchResult, ARankedLossShowsOnlyThePoints) {
  StandInArena();
  // The third and fourth fields are the points before and after, 60 and 45, hence -15. No gold was
  // earned, so there is no second reward.
  ShowResult(GameMode::PVPOnline, false, "0:1:60:45:0");
  WaitForNode("ContinueButton");
  EXPECT_EQ(TextOf("RewardAmount"), "-15");
  EXPECT_FALSE(FindNode("Hook2"));
  EXPECT_EQ(UserData().Points, 45);
  RunSeconds(1);
  Screenshot("result_ranked_loss");
}

// Only a win whose spin the server granted leads to the prize wheel; one that a bound kept from earning says
// which bound, in the player's language.
TEST_F(MatchResult, ARankedWinThatEarnedNothingSaysWhyAndLeadsBackInsteadOfToTheWheel) {
  constexpr float SMALLEST_TEXT = 32;
  const struct {
    const char* name;
    const char* result;
    const char* language;
    const char* reason;
  } cases[] = {
      {"rival", "1:1:90:90:0:0:rival", "en",
       "You have met this rival often today. Your matches against them earn again within a day."},
      {"rival_es", "1:1:90:90:0:0:rival", "es",
       "Hoy te has enfrentado mucho a este rival. Vuestras partidas vuelven a dar premio en menos de un "
       "día."},
      {"new", "1:1:90:90:0:0:new", "en",
       "You have won enough today against new players. Wins over new players earn again within a day."},
      {"short", "1:1:90:90:0:0:short", "es", "Esta partida fue demasiado corta para dar premio."},
      {"unsaved", "0:0:90:90:0:0:unsaved", "en",
       "The server could not store this result, so it earned nothing."},
      {"earned", "1:0:10:28:35:1:", "en", "(hidden)"},
  };
  for (const auto& [name, result, language, reason] : cases) {
    SCOPED_TRACE(name);
    Localization::SetLanguage(language);
    ShowResult(GameMode::PVPOnline, true, result);
    WaitForNode("ContinueButton");
    RunSeconds(1);
    EXPECT_EQ(TextOf("Unearned/Message"), reason);
    EXPECT_EQ(TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{});
    Screenshot(fmt::format("result_unearned_{}", name));

    // The sixth field is the spin and the last one the reason, which is empty for a win that
    // earned. "1:0:10:28:35:1:" therefore ends in ":1:", while "1:1:90:90:0:0:rival" does not.
    const bool hasWonSpin = std::string_view(result).ends_with(":1:");
    Tap("ContinueButton");
    RunSeconds(0.5);
    EXPECT_EQ(Ui().IsShowing(ScreenNames::FortuneWheel), hasWonSpin);
    if (hasWonSpin) break;  // The last case: the wheel takes over.
    Ui().GetScreen(ScreenNames::MatchResult)->Exit();
    WaitUntilClosed(ScreenNames::MatchResult);
  }
  // The language is set globally and would otherwise carry over into later tests.
  Localization::SetLanguage("en");
}

TEST_F(MatchResult, ADemotionHasNoFanfare) {
  const auto& ladder = GameData::Ranks();
  // The old rank comes first and the new one second; a lower index means a demotion.
  Open(ScreenNames::PopupRankUp, {*ladder.GetByIndex(4), *ladder.GetByIndex(3)});
  RunSeconds(2.2);
  EXPECT_FALSE(FindNode("InEffects"));
  EXPECT_TRUE(FindNode("Demoted"));
  Screenshot("rank_down");
  PressKey(Key::Escape);
  WaitUntilClosed(ScreenNames::PopupRankUp);
}

TEST_F(MatchResult, OnlyASavedWinAdvancesTheTour) {
  const struct {
    const char* name;
    bool won;
    bool failed;
    const char* stages;
  } cases[] = {{"win", true, false, "3/4"}, {"loss", false, false, "2/4"}, {"unsaved", true, true, "2/4"}};
  StandInArena();
  for (const auto& [name, won, failed, stages] : cases) {
    SCOPED_TRACE(name);
    // "0:2:4" stands for two of four stages done. A win makes it 3/4 unless this flag says that
    // the result was not saved, so the flag has to be set before the screen opens.
    UserData().BattleResultFailed = failed;
    ShowResult(GameMode::PVEWorldTour, won, "0:2:4");
    RunSeconds(1.3);
    EXPECT_EQ(FindNode("NotSaved") != nullptr, failed);
    Screenshot(fmt::format("result_{}", name));

    Tap("ContinueButton");
    // The count stands as it ends from the frame in which the objective's mark appears.
    WaitUntil([] { return FindNode("WinTheDuel/Tick") || FindNode("WinTheDuel/Cross"); }, "the mark");
    EXPECT_EQ(TextOf("TourStages"), stages);
    WaitForNode("ContinueButton");
    RunSeconds(0.5);
    EXPECT_EQ(TextOf("TourStages"), stages);
    Screenshot(fmt::format("result_tour_{}", name));
    Ui().GetScreen(ScreenNames::MatchResult)->Exit();
    WaitUntilClosed(ScreenNames::MatchResult);
  }
}

TEST_F(MatchResult, AnUnreadableResultEarnsNothingAndStillLetsThePlayerGo) {
  const int gold = UserData().SoftCurrency();
  // An empty string, one with too few fields and one with a word in place of a number.
  for (const char* result : {"", "1:0:10", "1:0:ten:20:30"}) {
    SCOPED_TRACE(result);
    ShowResult(GameMode::PVPOnline, false, result);
    // At 2.5 s the screen is still waiting for a usable result; by 5.5 s it has given up and
    // offers the way out, with the gold unchanged.
    RunSeconds(2.5);
    EXPECT_EQ(TextOf("ContinueText"), "Waiting for Connection  . .");
    EXPECT_FALSE(FindNode("ContinueButton"));
    RunSeconds(3);
    EXPECT_TRUE(FindNode("ContinueButton"));
    EXPECT_EQ(UserData().SoftCurrency(), gold);
    Ui().GetScreen(ScreenNames::MatchResult)->Exit();
    WaitUntilClosed(ScreenNames::MatchResult);
  }
}

TEST_F(MatchResult, TheTutorialHearsOnceAndKeepsTheScreenOnlyAfterAWin) {
  // The loss comes first because its screen closes by itself, whereas the win leaves its screen
  // open.
  for (const bool won : {false, true}) {
    std::vector<bool> heard;
    ShowResult(GameMode::TutorialMatch, won, "50", [&heard](bool result) { heard.push_back(result); });
    // Two ways of leaving in a row must still reach the hook only once.
    Tap("ContinueButton");
    PressKey(Key::Escape);
    RunSeconds(1);
    EXPECT_EQ(heard, std::vector{won});
    EXPECT_EQ(Ui().IsShowing(ScreenNames::MatchResult), won);
  }
}

}  // namespace
}  // namespace tarvo
