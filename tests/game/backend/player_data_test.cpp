/*
 * Drives the player's data through a test server and checks that the game and the server agree
 * about it. One fixture logs in and loads the player before every test body, and a second one
 * built on it also loads the tours. Many tests follow one path: change something through
 * UserData(), restart both sides, and compare what is loaded with what was shown before. The
 * others stop the server or move its clock, and check that the game neither hangs nor shows a
 * change that the server did not make. Requests answer through callbacks, so a test must wait
 * before it reads a result.
 */
#include "game/backend/badges/badge_options.h"
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/backend/title/title_event_manager.h"
#include "game/home/news/news_manager.h"
#include "game/shell/network/time_manager.h"
#include "support/backend_test.h"

namespace tarvo {
namespace {

using Names = std::vector<std::string>;

class PlayerData : public BackendTest {
 protected:
  // The player can be loaded only for an account that is logged in, so the order matters. Test
  // bodies rely on both being done.
  PlayerData() {
    LogIn();
    LoadPlayer();
  }

  // Waits first, so that saves still under way reach the server before it stops. After this
  // nothing is left in the game's memory, and whatever a test then reads was kept by the server or
  // on the device. Only the player is loaded again; tours need a LoadTours() of their own.
  void RestartBothSides() {
    WaitForBackend();
    server.Stop();
    server.Start();
    RestartGame();
    LogIn();
    LoadPlayer();
  }

  /// Whether an operation that takes a success and a failure callback succeeded.
  template <class Start>
  bool Succeeds(Start start) {
    // Folds the two callbacks into one awaited bool. Each callback holds its own copy of done,
    // because the operation may call it long after start has returned.
    return Await<bool>([&](auto done) { start([done] { done(true); }, [done] { done(false); }); });
  }

  BadgeReturn Badge(BadgeTypes type, const Names& parameters = {}) {
    return Await<BadgeReturn>(
        [&](auto done) { BadgeManager::instance()->GetBadgeValue(type, done, parameters); });
  }
};

// The expected values are those of an account that has logged in once and played nothing.
TEST_F(PlayerData, ANewPlayerIsReadyToPlay) {
  PlayFabUserData& player = UserData();
  EXPECT_GT(player.HardCurrency(), 0);
  EXPECT_GT(player.BlankFragments(), 0);
  EXPECT_EQ(player.CurrentRankData(), GameData::Ranks().GetByIndex(0));
  EXPECT_EQ(player.MMR, -1);
  EXPECT_EQ(player.SelectedArena(), "arena_01");
  // This is the account's first login, so there is no earlier one to report.
  EXPECT_FALSE(player.PreviousLoginTime());
  ASSERT_TRUE(player.ActiveLoadout());
  EXPECT_EQ(player.ActiveLoadout()->SkillIDs, (Names{"vekt_01_sp_01", "vekt_01_sp_02"}));
  // An id without a cached skin comes back unchanged instead of empty.
  EXPECT_EQ(player.GetCachedSkinForCharacter("nobody"), "nobody");
}

// Writes one value of each kind, restarts, and reads them all back. The values differ from those
// of a new player, so a write that was lost would show.
TEST_F(PlayerData, WhatTheGameWritesOutlastsARestart) {
  const DateTime prompted = DateTime::FromParts({2031, 5, 17, 9, 30});
  // Read before the restart, because the next login turns this time into the previous login time
  // that is checked below.
  const DateTime firstLogin = UserData().CurrentLoginTime();
  UserData().SetAvatar("Fox");
  UserData().SetHasRatedApp(true);
  UserData().SetNumberOfBattlesCompleted(12);
  // Exactly the minimum, so the check of the support slot after the restart also proves that
  // reaching the limit is enough.
  UserData().SetNumberOfPVPBattlesCompleted(GameData::Gameplay().MinVictoriesToUnlockSupport2);
  UserData().SetRatingPromptLastShownTime(prompted);
  UserData().SetSelectedArena("arena_02");
  UserData().UpdatePlayerInfo("UserOptions", Json::Object({{"MATCH_REQUEST_KEY", 0}}));
  UserData().UpdateDamageDone(321);
  // Each is recorded while the save of the one before is under way.
  UserData().SetMainTutorialCompleted(3, [] { UserData().SetOnDemandTutorialCompleted(7); });
  UserData().SetMainTutorialCompleted(1);
  UserData().SetOnDemandTutorialCompleted(3);
  WaitForBackend();
  // The new maximum shows at once in the game's copy; the same check after the restart covers the
  // server's copy.
  EXPECT_EQ(UserData().MaxDamageDone, 321);
  RestartBothSides();

  PlayFabUserData& player = UserData();
  EXPECT_EQ(player.Avatar, "Fox");
  EXPECT_TRUE(player.HasRatedApp());
  EXPECT_EQ(player.NumberOfBattlesCompleted(), 12);
  EXPECT_TRUE(player.IsSupportSlot2Unlocked());
  EXPECT_EQ(player.RatingPromptLastShownTime(), prompted);
  EXPECT_EQ(player.PreviousLoginTime(), firstLogin);
  EXPECT_EQ(player.MaxDamageDone, 321);
  EXPECT_FALSE(GameOptions::instance()->isMatchRequestOn());
  // The main list keeps the order of recording, 3 before 1, and is not sorted. The on-demand list
  // holds 7 alone although 3 was passed as well; 3 is already in the main list.
  EXPECT_EQ(player.CompletedTutorial.MainTutorialCompleted, (std::vector{3, 1}));
  EXPECT_EQ(player.CompletedTutorial.OnDemandTutorialCompleted, std::vector{7});
  EXPECT_EQ(player.SelectedArena(), "arena_01") << "the chosen arena is not open yet";
  // Raises the rank in memory only. The getter then returns arena_02, which proves that the choice
  // itself was stored and was merely held back while the rank was too low.
  player.HighestRank = GameData::Ranks().GetByIndex(1)->Id;
  EXPECT_EQ(player.SelectedArena(), "arena_02");
}

// Saves one loadout that the server accepts and one that it refuses. After the refusal the active
// loadout must still be the accepted one, both now and after a restart.
TEST_F(PlayerData, ALoadoutIsTakenOnlyAsTheServerKeepsIt) {
  Names events;
  UserData().onActiveLoadoutChanged.Subscribe([&] { events.push_back("loadout"); });
  UserData().onPlayerCharactersChanged.Subscribe([&] { events.push_back("characters"); });
  // Edits a copy, so the active loadout stays as it was until the server has answered. SkillIDs is
  // left alone here, which lets the end of the test show where the skills came from.
  const auto save = [this](const std::string& main) {
    tarvocore::PlayerLoadout loadout = UserData().ActiveLoadout()->Copy();
    loadout.MainCharacterID = loadout.MainCharacterSkinID = main;
    loadout.SupportCharacterIDs = loadout.SupportCharacterSkinIDs = {"", ""};
    return Succeeds([&](auto ok, auto failed) { UserData().SetPlayerLoadout(loadout, ok, failed); });
  };

  // The reverse of the usual order. The same order is expected in SkillIDs after the restart, so
  // the skills must come from the character's cached ones and not from the loadout that was
  // copied.
  UserData().Characters.at("halrin_01").CachedSkillIds = {"halrin_01_sp_02", "halrin_01_sp_01"};
  EXPECT_TRUE(save("halrin_01"));
  // Takes the events out and leaves the list empty, so that the next comparison sees only those of
  // the refused save.
  EXPECT_EQ(std::exchange(events, {}), (Names{"loadout", "characters"}));
  EXPECT_FALSE(save("trisk_01")) << "still locked";
  // A refused save still announces the loadout, but not the characters, and it logs exactly one
  // error.
  EXPECT_EQ(events, Names{"loadout"});
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(UserData().ActiveLoadout()->MainCharacterID, "halrin_01");

  RestartBothSides();
  EXPECT_EQ(UserData().ActiveLoadout()->MainCharacterID, "halrin_01");
  EXPECT_EQ(UserData().ActiveLoadout()->SkillIDs, (Names{"halrin_01_sp_02", "halrin_01_sp_01"}));
}

// The game books a gift on its own copy while the server books it on the account. The test
// compares the two after a level-up on top, so a difference in either step would show.
TEST_F(PlayerData, AGiftIsMirroredExactlyAsTheServerGrantsIt) {
  // The player's id comes first, then pairs of item and amount. The gift goes straight to the
  // server, so the game hears of it only at the next login, hence the restart.
  ASSERT_EQ(server.Gift({Session().PlayFabId, "GD=500", "trisk_01=200", "vekt_01_sp_03=100"}), 0);
  RestartBothSides();
  // Must be asked before the gift is granted: granting settles it, and the last line of the test
  // expects no pop-up any more.
  ASSERT_TRUE(UserData().CheckForLoginPopUp());
  UserData().GrantGiftItems();
  // Repeats the gift in the game's copy with the same amounts, 500, 200 and 100. If one of them
  // differed from the gift, the comparison after the restart would fail.
  UserData().AddAmountOfCurrency("gd", 500, true);
  EXPECT_TRUE(UserData().AddFragmentsToCharacter("trisk_01", 200));
  EXPECT_TRUE(UserData().AddFragmentsToSkill("vekt_01", "vekt_01_sp_03", 100));
  // A missing record counts as level 0, so a refused level-up fails the comparison with 2 instead
  // of reading through a null pointer.
  const auto levelUp = [](auto done) {
    UserData().LevelUpCharacter("trisk_01",
                                [done](const auto* record) { done(record ? record->CharacterLevel : 0); });
  };
  EXPECT_EQ(Await<int>(levelUp), 2);

  // One text for currencies, characters and skills together, so a single comparison covers all
  // three.
  const auto state = [] {
    return Json::Array({ToJson(UserData().VirtualCurrencies), ToJson(UserData().Characters),
                        ToJson(UserData().Skills)})
        .Dump();
  };
  // Up to here the state was worked out by the game; after the restart the same text has to come
  // from what the server stored.
  const std::string mirrored = state();
  RestartBothSides();
  EXPECT_EQ(state(), mirrored);
  EXPECT_FALSE(UserData().CheckForLoginPopUp());
}

// The steps build on each other: each one starts from the rank that the one before has left, so
// their order cannot be changed.
TEST_F(PlayerData, TheRankFollowsThePointsOneStepAtATime) {
  const auto& ranks = GameData::Ranks().All();
  int changes = 0;
  UserData().onPlayerRankChanged.Subscribe([&](const auto&, const auto&) { ++changes; });
  // Rank and Highest are indices into ranks, and Changes is the running total of events. From rank
  // 0, the points of rank 2 change nothing, because only the next rank can be reached. The points
  // of rank 1 promote, and then those of rank 2 do. At rank 2 the demotion points still hold the
  // rank; one point less drops it to 1, while the highest rank stays 2.
  const struct {
    const char* Name;
    int Points, Rank, Highest, Changes;
  } steps[] = {
      {"two ranks away", ranks[2].Min, 0, 0, 0},
      {"promotion", ranks[1].Min, 1, 1, 1},
      {"another", ranks[2].Min, 2, 2, 2},
      {"on the demotion line", ranks[2].DemotionPoints(), 2, 2, 2},
      {"below it", ranks[2].DemotionPoints() - 1, 1, 2, 3},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    UserData().UpdateCachedPoints(step.Points, true);
    EXPECT_EQ(UserData().Points, step.Points);
    EXPECT_EQ(UserData().CurrentRank, ranks[step.Rank].Id);
    EXPECT_EQ(UserData().HighestRank, ranks[step.Highest].Id);
    EXPECT_EQ(changes, step.Changes);
  }
}

TEST_F(PlayerData, BadgesPointAtWhatIsNewUntilItIsSeen) {
  const auto mark = [](BadgeTypes type, const std::string& id) {
    BadgeManager::instance()->MarkeBadgeAsViewed(type, 1, {}, {id});
  };
  EXPECT_EQ(Badge(BadgeTypes::AllUpgrades), (BadgeReturn{0, 0}));
  EXPECT_EQ(Badge(BadgeTypes::RankSeasonEnded), (BadgeReturn{0, 1}));
  EXPECT_EQ(Badge(BadgeTypes::ChatMessage), (BadgeReturn{-1, 0}));

  // Two characters and one skill get fragments, which gives the 2 under AllCharacters and the 1
  // under AllSkills below.
  UserData().AddFragmentsToCharacter("trisk_01", 200);
  UserData().AddFragmentsToCharacter("oska_01", 200);
  UserData().AddFragmentsToSkill("vekt_01", "vekt_01_sp_03", 100);
  UserData().SetCurrency("GD", 10000, false);
  BadgeOptions::SetCharacterAsSeen("");
  EXPECT_EQ(Badge(BadgeTypes::AllCharacters), (BadgeReturn{2, 1}));
  EXPECT_EQ(Badge(BadgeTypes::AllSkills), (BadgeReturn{1, 1}));
  EXPECT_EQ(Badge(BadgeTypes::AllUpgrades), (BadgeReturn{1, 0}));
  EXPECT_EQ(Badge(BadgeTypes::ScreenSeen, {"WorldTour"}).Number, 1);

  // Marks only one of the two characters. After the restart trisk_01 must be quiet and oska_01
  // must still show, so marks are kept for each id and not for the whole type.
  mark(BadgeTypes::Character, "trisk_01");
  mark(BadgeTypes::Skill, "vekt_01_sp_03");
  mark(BadgeTypes::ScreenSeen, "WorldTour");
  // Must come before the restart, so that the mark on WorldTour is stored by the time it is read
  // back.
  UserData().SaveScreenSeenBadges();
  EXPECT_EQ(Badge(BadgeTypes::AllSkills), (BadgeReturn{0, 0}));
  RestartBothSides();
  EXPECT_EQ(Badge(BadgeTypes::Character, {"trisk_01"}).Number, 0);
  EXPECT_EQ(Badge(BadgeTypes::Character, {"oska_01"}).Number, 1);
  EXPECT_EQ(Badge(BadgeTypes::ScreenSeen, {"WorldTour"}).Number, 0);

  // The news badge needs a NewsManager, which the fixture does not create. Its news comes from the
  // server, hence the wait before the badge is read.
  NewsManager& news = Node::Create("News").Add<NewsManager>();
  news.Initialize();
  WaitForBackend();
  EXPECT_GT(Badge(BadgeTypes::NewsFeed).Number, 0);
  news.MarkNewsAsRead();
  EXPECT_EQ(Badge(BadgeTypes::NewsFeed).Number, 0);
}

// Every call made here must report its failure exactly once. A callback that never came would
// leave the player in front of an endless wait.
TEST_F(PlayerData, EveryWaitEndsWhenTheServerIsGone) {
  const auto tour = std::make_shared<tarvocore::Tour>();
  const int gold = UserData().SoftCurrency();
  // Stopped only after the player was loaded, so the calls below have a loadout and tours to work
  // with and fail for want of a server alone.
  server.Stop();

  Names failed;
  // The name is copied into each callback, while the list is shared by reference and outlives the
  // waits below. IgnoringArguments lets one form serve failure callbacks of different signatures.
  const auto note = [&failed](std::string name) {
    return IgnoringArguments([&failed, name] { failed.push_back(name); });
  };
  const auto never = IgnoringArguments([] { ADD_FAILURE() << "a failure was reported as success"; });
  PlayFabUserData& player = UserData();
  player.UpdatePlayerInfo(never, note("combined read"));
  player.LoadPlayerCharacters(note("characters"));
  player.SetPlayerLoadout(*player.ActiveLoadout(), never, note("loadout"));
  player.UpdateDamageDone(5, never, note("damage"));
  player.SetMainTutorialCompleted(0, never, note("tutorial"));
  player.LoadWorldTour(never, note("tours"));
  player.ReplaceTour(tour, tarvocore::WorldTourRefreshType::Replace, never, note("replace"));
  player.StartTourStage(tour, never, note("stage"));
  player.CheckNextReward(never, note("next reward"));
  player.GetEndOfSeasonResult(never, note("season"));
  // Success and failure share one callback here. A success would add an empty name and so break
  // the comparison.
  player.UpdateFriendsList([&](const OptionalError& error) { failed.push_back(error ? "friends" : ""); });
  WaitForBackend();
  RunFrames();  // Calls that were never sent hear of it a frame later.

  // The order in which the failures arrive does not matter. A name that is missing or reported
  // twice still makes the lists differ.
  std::ranges::sort(failed);
  EXPECT_EQ(failed, (Names{"characters", "combined read", "damage", "friends", "loadout", "next reward",
                           "replace", "season", "stage", "tours", "tutorial"}));
  // The replacement, the stage and the loadout all failed, so neither the gold nor the loadout may
  // have moved.
  EXPECT_EQ(player.SoftCurrency(), gold);
  EXPECT_EQ(player.ActiveLoadout()->Level, 1);
}

TEST_F(PlayerData, ATutorialMatchPaysOnlyForAWin) {
  // The waiting flag has to be up as soon as the routine has started, otherwise the loop below
  // would end before there was a result. The player is loaded again so that the gold returned is
  // the server's figure and not the game's own.
  const auto goldAfter = [this](bool isWin) {
    UserData().StartRoutine(UserData().FinishTutorialGameCoroutine(isWin));
    EXPECT_TRUE(UserData().WaitingForBattleResult);
    WaitUntil([] { return !UserData().WaitingForBattleResult; });
    EXPECT_FALSE(UserData().BattleResultFailed);
    LoadPlayer();
    return UserData().SoftCurrency();
  };
  const int gold = UserData().SoftCurrency();
  // The loss is played first. As it pays nothing, the same starting figure serves for the win.
  EXPECT_EQ(goldAfter(false), gold);
  EXPECT_GT(goldAfter(true), gold);
}

// Adds the loaded tours and the steps of a stage: start it, play the battle, wait until its result
// is booked.
class WorldTour : public PlayerData {
 protected:
  using TourPtr = PlayFabUserData::TourPtr;

  WorldTour() { LoadTours(); }

  // A function of its own because ASSERT_TRUE returns from where it stands, which GoogleTest does
  // not allow in a constructor.
  void LoadTours(PlayFabUserData::TourEventChangeCallback onChange = {}) {
    ASSERT_TRUE(Succeeds(
        [&](auto ok, auto failed) { UserData().LoadWorldTour(IgnoringArguments(ok), failed, onChange); }));
  }

  // Only the failure callback receives an argument here, so only that one is wrapped.
  bool StartStage(const TourPtr& tour) {
    return Succeeds(
        [&](auto ok, auto failed) { UserData().StartTourStage(tour, ok, IgnoringArguments(failed)); });
  }

  // Returns when the wait is over, whatever came of it. A caller that cares must look at
  // BattleResultFailed.
  void FinishStage(const TourPtr& tour, bool won) {
    UserData().StartRoutine(UserData().FinishTourStage(tour, won));
    EXPECT_TRUE(UserData().WaitingForBattleResult);
    WaitUntil([] { return !UserData().WaitingForBattleResult; });
  }

  // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own checks.
  void WinStage(const TourPtr& tour) {
    ASSERT_TRUE(StartStage(tour));
    FinishStage(tour, true);
  }
};

// Goes through the results a stage can have, in order: not started, lost, won. Only the wins may
// count, for an ordinary tour as well as for the one with a time limit.
TEST_F(WorldTour, WonStagesAreBookedAndOutlastARestart) {
  const TourPtr tour = UserData().WorldTourTours().back();
  // With a single stage the win below would finish the tour, and there would be no half-done tour
  // to restore.
  ASSERT_GT(tour->Stages.size(), 1u);
  ASSERT_TRUE(UserData().TimeLimitedTour);
  EXPECT_EQ(tour->EndTime, UserData().PlayerWorldTourEventInfo.NextRefreshDateTime);

  FinishStage(tour, true);
  EXPECT_TRUE(UserData().BattleResultFailed) << "it was never started";
  ASSERT_TRUE(StartStage(tour));
  // The loss uses up the start, so WinStage starts the stage again.
  FinishStage(tour, false);
  EXPECT_EQ(tour->CompletedStages, 0);
  WinStage(tour);
  WinStage(UserData().TimeLimitedTour->Tour);
  // The failure of the stage that was never started must not stick once later results are booked.
  EXPECT_FALSE(UserData().BattleResultFailed);
  EXPECT_EQ(tour->CompletedStages, 1);
  EXPECT_EQ(UserData().TimeLimitedTour->Tour->CompletedStages, 1);
  UserData().SetActiveTourId(tour->Id);

  RestartBothSides();
  // The restart loads the player only, and ActiveTour() needs the tours to find the one whose id
  // was set.
  LoadTours();
  ASSERT_TRUE(UserData().ActiveTour());
  EXPECT_EQ(UserData().ActiveTour()->CompletedStages, 1);
  EXPECT_EQ(UserData().TimeLimitedTour->Tour->CompletedStages, 1);
}

TEST_F(WorldTour, AFinishedTourEarnsPointsAndAChest) {
  const TourPtr tour = UserData().WorldTourTours().front();
  // Stages are won one after another, each with its own start. When all are done, the event's
  // points equal those of this one tour, as the player had none before.
  for (std::size_t stage = 0; stage < tour->Stages.size(); ++stage)
    WinStage(tour);
  EXPECT_EQ(UserData().PlayerWorldTourEventInfo.CP, tour->CP);
  // Every stage is won, so there is nothing left to start.
  EXPECT_FALSE(StartStage(tour));

  // Loaded twice on purpose: the second reply must not wipe the unclaimed rewards that came before
  // it.
  LoadTours();
  LoadTours();
  ASSERT_TRUE(UserData().WorldTourUnclaimedRewards) << "a reply without rewards must keep the earlier ones";
  EXPECT_FALSE(UserData().WorldTourUnclaimedRewards->Rewards.empty());
  // Here the answer must be neither a reward nor word of more to come; either one would turn the
  // result true.
  EXPECT_FALSE(Await<bool>([](auto done) {
    UserData().CheckNextReward([done](bool more, const auto& reward) { done(more || reward); });
  }));
}

TEST_F(WorldTour, AReplacementTakesTheOldToursPlaceUntilTheGemsRunOut) {
  std::optional<tarvocore::PurchaseError> refusal;
  // Buys replacements until the first refusal. The limit keeps the loop finite, and the ASSERT
  // after it fails the test if no refusal ever came.
  for (int attempt = 0; attempt < 50 && !refusal; ++attempt) {
    // Looked up anew in each turn, because every replacement puts another tour at index 1.
    const TourPtr old = UserData().WorldTourTours().at(1);
    // Holds the old tour by shared pointer, so it can still be compared after it has left the
    // list. The new tour has an id of its own but inherits the place and the end time.
    const auto onReplaced = [old](const TourPtr& tour) {
      EXPECT_EQ(UserData().WorldTourTours().at(1), tour);
      EXPECT_NE(tour->Id, old->Id);
      EXPECT_EQ(tour->EndTime, old->EndTime);
    };
    UserData().ReplaceTour(old, tarvocore::WorldTourRefreshType::Replace, onReplaced,
                           [&](const auto& error) { refusal = error; });
    WaitForBackend();
  }
  ASSERT_TRUE(refusal);
  // The refusal must carry an error of its own and not this general pop-up text.
  EXPECT_NE(refusal->error, "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PLAYFABERROR");
}

TEST_F(WorldTour, AnUnlockedTourIsAddedAtTheEnd) {
  // The number held before is also the index at which the added tour must appear: with three
  // tours, the new one is at index 3.
  const std::size_t held = UserData().WorldTourTours().size();
  const auto tour = Await<TourPtr>([](auto done) {
    // There is no tour to give up, hence the null pointer. A failure also answers with null, which
    // the ASSERT below catches.
    UserData().ReplaceTour(nullptr, tarvocore::WorldTourRefreshType::Unlock, done,
                           [done](const auto&) { done(nullptr); });
  });
  ASSERT_TRUE(tour);
  EXPECT_EQ(UserData().WorldTourTours().at(held), tour);
  EXPECT_EQ(tour->EndTime, UserData().PlayerWorldTourEventInfo.NextRefreshDateTime);
  // A fresh load shows that the server holds the new tour at the same place, not just the game.
  LoadTours();
  EXPECT_EQ(UserData().WorldTourTours().at(held)->Id, tour->Id);
}

TEST_F(WorldTour, ANewEventIsAnnouncedWithTheFiguresOfTheOldOne) {
  // A copy, because the restart below replaces the event while its figures are still needed.
  const auto ended = *UserData().WorldTourEvent();
  const TourPtr tour = UserData().WorldTourTours().front();
  for (std::size_t stage = 0; stage < tour->Stages.size(); ++stage)
    WinStage(tour);
  // Moves the clock by the time left plus one hour. With three days to go, that is three days and
  // one hour, which lands safely in the next event.
  server.AdvanceClock(ended.EndTime - server.Now() + std::chrono::hours(1));
  RestartBothSides();

  std::vector<int> figures;
  // If the change were not announced, the list would stay empty and the comparison would fail.
  LoadTours([&](int cp, int maxCP, int rewardCount) { figures = {cp, maxCP, rewardCount}; });
  EXPECT_EQ(figures, (std::vector{tour->CP, ended.RewardCP(), static_cast<int>(ended.Rewards.size())}));
}

// A device whose clock is behind the server's, as after a step back of the server's clock, shows the event
// that the server holds the player in, with its milestones and its end: never the earlier one beside the
// later one's points, nor an end that has passed for good.
TEST_F(WorldTour, TheEventShownIsTheOneThatTheServerHoldsWhateverTheClockSays) {
  // Wide enough that the device stays behind the next event's start while both sides restart, as their
  // clocks run on in real time, however slowly a loaded machine restarts them.
  const std::chrono::seconds apart = std::chrono::minutes(2);
  const DateTime nextStart = UserData().WorldTourEvent()->EndTime;
  // Puts the server two minutes after the start of the next event, so that it moves the player
  // into that event.
  server.AdvanceClock(nextStart + apart - server.Now());
  RestartBothSides();
  LoadTours();
  const std::string later = UserData().PlayerWorldTourEventInfo.EventId;

  // Back by four minutes: from two minutes after the start to two minutes before it. The player
  // stays in the later event although the clock says that it has not begun.
  server.AdvanceClock(-2 * apart);
  RestartBothSides();
  TimeManager::instance()->CalculateClientTimeOffset();
  WaitForBackend();
  // Confirms that the device really is before the start; without this the checks below would prove
  // nothing.
  ASSERT_LT(TimeManager::instance()->ServerUtcNow(), nextStart);
  LoadTours();
  ASSERT_EQ(UserData().PlayerWorldTourEventInfo.EventId, later);
  // The last argument is false because by the clock this event is not running yet, and it has to
  // be found all the same.
  const auto held = TitleEventManager::GetEvent(tarvocore::GameEventType::WORLDTOUR, later, false);
  const auto shown = UserData().WorldTourEvent();
  ASSERT_TRUE(held && shown);
  // The entry among the title events names the tour event in its Data, so that is what the shown
  // event's Id is compared with.
  EXPECT_EQ(shown->Id, held->Data);
  EXPECT_EQ(shown->EndTime, held->EndTime);
}

}  // namespace
}  // namespace tarvo
