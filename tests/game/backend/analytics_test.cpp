/*
 * Checks the analytics events for sessions, battery, downloads, matches, purchases and log-ins.
 * The tests call the TarvoEvent singleton, move the clock or run frames in between, and read the
 * result through ReportedEvents, which gives the attributes of the events of one name as strings,
 * the newest last. The singleton gathers counts between calls, so what a new match or the end of a
 * session clears is checked as well.
 */
#include "core/combat/player_loadout.h"
#include "engine/os/device.h"
#include "game/backend/analytics/fps_analytics.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/content/quality/quality_manager.h"
#include "support/backend_test.h"
#include "support/reported_events.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using tarvocore::GameMode;
using tarvocore::GameOutcome;
using tarvocore::SkillID;
using testing::AllOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

TarvoEvent& Front() {
  return *TarvoEvent::instance();
}

// Allows further attributes beside the given ones. Where a test passes a bare EventAttributes
// instead, the event must match it exactly.
auto Has(const EventAttributes& attributes) {
  return IsSupersetOf(attributes);
}

auto Lacks(const std::string& name) {
  return testing::Not(testing::Contains(testing::Key(name)));
}

class AnalyticsEvents : public EngineTest {
 protected:
  static void Start(GameMode mode) {
    // The mode has to be set first, as it decides what the start event says.
    GameData::Mode().CurrentGameMode = mode;
    Front().LogGameStarted();
  }

  /// Vekt at level 3 with one support, against Oska at level 5.
  static void End(GameOutcome outcome, float mmr) {
    const auto& database = RealBattleData()->CharacterDB;
    Front().LogGameOverEvent({.Outcome = outcome,
                              .Player1 = {.Character = database.GetCharacter("vekt_01"),
                                          .Support2 = database.GetCharacter("brume_01"),
                                          .Level = 3},
                              .Player2 = {.Character = database.GetCharacter("oska_01"), .Level = 5},
                              .WinningGemCount = 30,
                              .LosingGemCount = 0,
                              .FirstPlayerToClearBoard = 0,
                              .GameTime = 60,
                              .WinningCounterCount = 45000,
                              .LosingCounterCount = 0,
                              .Player1Standing = {.RankPoints = 120, .MMR = mmr}});
  }
};

TEST_F(AnalyticsEvents, ASessionSumsUpItsScreensAndStartsAfresh) {
  Node::Create("Tracker").Add<FPSAnalytics>();
  Front().InitTarvoEvents();
  // Rates that are powers of two have frame times that floating point holds exactly. The UI
  // average of 24 is the mean of 16 and 32; all frames over all time would give 16 / 0.75 = 21.3.
  // The arena counts as gameplay.
  for (const auto& [screen, rate] : {std::pair{"Home", 16}, {"arena_01", 64}, {"Battle", 64}, {"Shop", 32}}) {
    Time::SetTargetFrameRate(rate);
    Front().TagScreen(screen);
    RunFrames(8);
  }
  Front().TagScreen("Home");
  Front().LogGotToMainMenu("rookie");
  // Not reported, as the menu was already reached in this session. The call after the session's
  // end is, which makes two events from three calls.
  Front().LogGotToMainMenu("rookie");
  Device::Facts().Battery = BatteryStatus::Discharging;
  // Drains of 2 and 3 are reported as 2, without a fraction.
  Front().TrackBatteryEvent({}, 2);
  Front().TrackBatteryEvent({}, 3);
  Front().LogSessionEnd("Home");
  Front().LogGotToMainMenu("rookie");
  // Nothing was measured since the last end, so the averages are left out altogether and the
  // screen's name stands alone.
  Front().LogSessionEnd("Shop");

  EXPECT_THAT(ReportedEvents("Battle"), IsEmpty());
  EXPECT_EQ(ReportedEvents("GotToMainMenu").size(), 2u);
  EXPECT_THAT(
      ReportedEvents("SessionEnd"),
      ElementsAre(Has({{"AvgFrameRateUI", "24"}, {"AvgFrameRateGameplay", "64"}, {"AvgBatteryDrain", "2"}}),
                  EventAttributes{{"ScreenName", "Shop"}}));
}

TEST_F(AnalyticsEvents, ASessionNamesTheDevicesTierOnceOneIsChosen) {
  // No tier is chosen yet, so the attribute must be missing, not empty.
  Front().LogSessionEnd("Home");
  Node::Create("Quality").Add<QualityManager>().Init(R"([{"TierName": "Modest", "Tier": "low"}])");
  Front().LogSessionEnd("Shop");
  EXPECT_THAT(ReportedEvents("SessionEnd"),
              ElementsAre(Lacks("DeviceTier"), Has({{"DeviceTier", "Modest"}})));
}

TEST_F(AnalyticsEvents, TheBatteryIsTimedFromItsFirstWholeStep) {
  Device::Facts().Battery = BatteryStatus::Discharging;
  // The first step down only starts the timing, because nobody knows how long the level had been
  // at 1 before. The drain is then the time between the two whole steps: 9 - 3 = 6 seconds.
  Device::Facts().BatteryLevel = 1;
  Node::Create("Tracker").Add<FPSAnalytics>();
  Front().InitTarvoEvents();
  RunSeconds(1);
  // Checks come every three seconds: the steps are seen at 3 and at 9, and half a step is none.
  for (const float level : {0.99f, 0.985f, 0.98f}) {
    // Set at about 1, 4 and 7 seconds, so the checks at 3, 6 and 9 each see one new level.
    Device::Facts().BatteryLevel = level;
    RunSeconds(3);
  }
  Front().LogSessionEnd("Home");
  EXPECT_NEAR(std::stod(ReportedEvents("SessionEnd").at(0).at("AvgBatteryDrain")), 6, 0.2);
}

TEST_F(AnalyticsEvents, CountsDownloadedPackages) {
  // Asks before any package has finished, which must give a share of 0 and not fail on an empty
  // count.
  Front().LogAssetBundlesDownloaded(0);
  for (const int bytes : {300, 0, 700, 0, 0})
    Front().AssetBundleFinished("package", bytes);
  // The packages add up to 1000 bytes, and 1000 / 2.5 gives the speed of 400.00. The time itself
  // is cut to whole seconds, 2.
  Front().LogAssetBundlesDownloaded(2.5f);
  EXPECT_THAT(ReportedEvents("AssetBundlesLoaded"), ElementsAre(Has({{"PercentofAllBundlesDownloaded", "0"}}),
                                                                Has({{"PercentofAllBundlesDownloaded", "66"},
                                                                     {"AssetBundleTime", "2"},
                                                                     {"DownloadSpeed", "400.00"}})));
}

TEST_F(AnalyticsEvents, ALostTourMatchIsToldFromTheWinnersSide) {
  // Comes before the start of the match, which clears the counts: WinningSuper1Count must be 0 in
  // the end.
  Front().TrackSkillUsage(1, ToIndex(SkillID::SkillSuper));
  Start(GameMode::PVEWorldTour);
  // Players count from 0, so the winner, Player2, is 1 and has two attacks. Entries for player 2
  // and player -1 belong to nobody and must not disturb the counts.
  for (const auto& [player, skill] : {std::pair{1, 0}, {1, 0}, {0, 9}, {2, 0}, {0, 13}, {-1, -1}}) {
    Front().TrackSkillUsage(player, skill);
  }
  // GameTime is reported as 61, so it comes from the clock since the start and is cut. The 60
  // handed to End serves the turn time instead: 30 gems / 60 = 0.50.
  GetClock().Advance(61.9);
  End(GameOutcome::Player2Win, 0);
  tarvocore::PlayerLoadout loadout;
  loadout.Level = 3;
  // TotalLevels adds the character's level and those of both supports: 3 + 1 + 2 = 6.
  loadout.SupportLevel = {1, 2};
  Front().LogWorldTourGameOverEvent(GameOutcome::Player2Win, "tour", "rookie", "2", &loadout);

  EXPECT_THAT(ReportedEvents("af_game_started"), ElementsAre(EventAttributes{{"af_game", "pve"}}));
  // Offline the outcome is told by the winner, so Won is True although player 1 lost. The tour's
  // own event below says False, from the player's side.
  EXPECT_THAT(ReportedEvents("PvpOutcome"), ElementsAre(AllOf(Has({{"Won", "True"}}), Lacks("MMR"))));
  // The difference is player 1's level minus player 2's, 3 - 5 = -2. Counters are divided by gems:
  // 45000 / 30 = 1,500.00 for the winner and 0 / 0 = NaN for the loser. Only the second support
  // was filled in, so the first has no attribute at all.
  EXPECT_THAT(ReportedEvents("GameOverResult"),
              ElementsAre(AllOf(Has({{"GameType", "PVEWorldTour"},
                                     {"GameTime", "61"},
                                     {"LevelDifference", "-2"},
                                     {"WinCharacter", "oska_01"},
                                     {"LoseSkill2", "vekt_01_sp_02"},
                                     {"LoseSupport2", "brume_01"},
                                     {"WinningAttack1Count", "2"},
                                     {"WinningSuper1Count", "0"},
                                     {"LosingBoardClearCount", "1"},
                                     {"OverstackComeback", "1"},
                                     {"WinningAvgTurnTime", "0.50"},
                                     {"WinningCounterGemsPerTurn", "1,500.00"},
                                     {"LosingCounterGemsPerTurn", "NaN"}}),
                                Lacks("LoseSupport1"))));
  EXPECT_THAT(ReportedEvents("WorldTourGameOverEvent"),
              ElementsAre(Has({{"Won", "False"}, {"TotalLevels", "6"}})));
}

TEST_F(AnalyticsEvents, ALostOnlineMatchReportsOnlyItsOutcomeAndDelays) {
  Start(GameMode::PVPOnline);
  // The two delays of 9 seconds leave no trace in the results. The last ten make the average,
  // (1.25 + 9 x 0.25) / 10 = 0.35, and the slowest is 1.25.
  for (const double delay : {9.0, 9.0, 1.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25, 0.25}) {
    Front().TrackGemRequestSent();
    GetClock().Advance(delay);
    Front().TrackGemRequestReceived();
  }
  // 2000.9 less the 120 rank points is 1880.9, which is cut to 1880 and not rounded up.
  End(GameOutcome::Player2Win, 2000.9f);

  EXPECT_EQ(ReportedEvents("game_pvp_started").size(), 1u);
  EXPECT_THAT(ReportedEvents("GameOverResult"), IsEmpty());
  EXPECT_THAT(ReportedEvents("PvpOutcome"), ElementsAre(Has({{"Won", "False"},
                                                             {"GemDelayTime", "0.35"},
                                                             {"SlowestGem", "1.25"},
                                                             {"MMRandRankPointsDelta", "1880"}})));
}

TEST_F(AnalyticsEvents, AMatchStartIsToldAsTwoPlayerOrTourOrNeither) {
  const struct {
    GameMode Mode;
    EventAttributes Values;
    // The total so far and not the count for this case, as events pile up over the loop. The order
    // of the cases therefore matters: the tutorial and the tour add none and leave it at 2.
    std::size_t PvpStarts;
  } cases[] = {
      {GameMode::PVPLocal, {{"af_game", "pvp"}}, 1},
      {GameMode::PVPOnlineFriends, {{"af_game", "pvp"}}, 2},
      {GameMode::TutorialMatch, {}, 2},
      {GameMode::PVEWorldTour, {{"af_game", "pve"}}, 2},
  };
  for (const auto& [mode, values, pvpStarts] : cases) {
    SCOPED_TRACE(EnumName(mode));
    Start(mode);
    EXPECT_EQ(ReportedEvents("af_game_started").back(), values);
    EXPECT_EQ(ReportedEvents("game_pvp_started").size(), pvpStarts);
  }
}

TEST_F(AnalyticsEvents, TheFileStaysBoundedAndKeepsTheNewest) {
  // The padding alone comes to 250 x 8000 = 2,000,000 bytes.
  const std::string padding(8000, 'x');
  for (int number = 0; number < 250; ++number)
    Front().LogTutorialEvent(padding, number);

  std::uintmax_t bytes = 0;
  // Sums up the whole data folder, so anything else stored there counts against the limit too.
  for (const auto& file : std::filesystem::directory_iterator(Device::DataFolder()))
    bytes += file.file_size();
  EXPECT_LE(bytes, 2 * EventFile::MAX_BYTES);
  // The number ends the reported name, so 249 shows that the last event written was kept.
  EXPECT_TRUE(ReportedEvents("TutorialEvent").back().at("Name").ends_with(" 249"));
}

using PurchaseEvents = BackendTest;

TEST_F(PurchaseEvents, AreValuedInTheBaseCurrencyWhereItsRateIsKnown) {
  LogIn();
  Front().LogPurchaseSuccess("small_pack", "usd", 4.99);
  // XTS is the ISO 4217 code reserved for testing, so it has no rate. The purchase still counts as
  // one, but it is reported with its plain price and not as a Checkout in hundredths, as 4.99 is
  // with 499.
  Front().LogPurchaseSuccess("large_pack", "XTS", 12.5);

  EXPECT_EQ(ReportedEvents("af_purchase").size(), 2u);
  EXPECT_THAT(ReportedEvents("Checkout"), ElementsAre(Has({{"TotalPrice", "499"}, {"BaseCurrency", "usd"}})));
  EXPECT_THAT(ReportedEvents("UnknownCurrencyPurchase"), ElementsAre(Has({{"Price", "12.5"}})));
}

using LogInEvents = BackendTest;

TEST_F(LogInEvents, AreSentForEveryReadAndCountALongAbsenceAsAReturn) {
  LogIn();
  LoadPlayer();  // The first: there is no previous log-in.
  const DateTime loggedIn = UserData().CurrentLoginTime();
  // The two values lie on either side of the limit: 31 days are a return, 30 are not.
  for (const int daysAway : {31, 30}) {
    PlayFabUserData::WriteUserData(tarvocore::Constants::PREVIOUS_LOGIN_TIME,
                                   (loggedIn - std::chrono::days(daysAway)).ToString(),
                                   tarvocore::UserDataPermission::Public);
    // Reads the player again after the stored time was changed. With the first read that makes
    // three, and each one reports a start.
    LoadPlayer();
  }

  EXPECT_EQ(ReportedEvents("af_app_started").size(), 3u);
  EXPECT_EQ(ReportedEvents("ActivateApp").size(), 3u);
  EXPECT_THAT(ReportedEvents("af_re_engage"), ElementsAre(EventAttributes{{"num_days", "31"}}));
}

}  // namespace
}  // namespace tarvo
