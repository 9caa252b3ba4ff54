/*
 * Checks a player's progress from end to end: skills, characters, loadouts, gifts, the tutorial,
 * world tours and ranked seasons. Most steps call a server function as the player and then compare
 * the answer with the balances and stored data. Tours and Seasons also move the clock, and some of
 * their tests open the database directly, to act between two steps of a request or under a clock
 * of their own. Several tests let two processes or two clocks share one database, and require that
 * a reward is paid once and that a player moves only forward.
 */
#include "core/progression/collection.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/standing.h"
#include "server/title/season_changes.h"
#include "server_test.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using namespace tarvocore;

// Builds a batch with one request for each id, in the given order, and two malformed entries at
// the end. The figures of -999 and 999 are nonsense on purpose: the test below expects the
// server's own prices whatever the request claims.
Json LevelUps(const std::vector<std::string>& skillIds) {
  std::vector<SkillLevelUpRequest> requests;
  for (const std::string& id : skillIds) {
    requests.push_back({id, Reward::GetCharacterIdFromSkillReward(id), -999, 0, -999, 999});
  }
  Json list = ToJson(requests);
  // Entries that no game sends, which must not hold up the rest of the batch.
  list.Push(7);
  list.Push(R"({"SkillUpdatedID": 5, "CharacterUpdatedID": "vekt_01"})"_json);
  return Json::Object({{"RequestList", list}});
}

using Characters = ServerTest;

TEST_F(Characters, SkillsLevelAtTheServersPricesAndBadEntriesAreSkipped) {
  // The gold adds up from the 100 that a player starts with: 100 + 30 - 40 - 80 leaves 10. The
  // fragments do too: the two steps need 12, the player has 9, and 3 blank ones fill the gap.
  Give(ana, {"GD=30", "vekt_01_sp_01=9"});
  // The two steps take 40 and 80 gold, and 4 and 8 fragments, 3 of them blank. The third cannot be paid.
  const auto response = FromJson<SkillLevelUpResponse>(
      ana.Run("levelUpSkills", LevelUps({"vekt_01_sp_03", "vekt_01_sp_01", "nothing", "doral_01_sp_01",
                                         "vekt_01_sp_01", "vekt_01_sp_01"})));
  EXPECT_EQ(response.CurrencySpentTotal, 120);
  EXPECT_EQ(response.BlankFragmentsUsed, 3);
  EXPECT_EQ(response.UpdatedSkills.at("vekt_01").at("vekt_01_sp_01").SkillLevel, 3);
  // This skill is asked for first in the batch and stays at 0, so an entry that cannot be met is
  // still answered and does not stop those after it.
  EXPECT_EQ(response.UpdatedSkills.at("vekt_01").at("vekt_01_sp_03").SkillLevel, 0);
  EXPECT_EQ(response.UpdatedCharacters.at("vekt_01").CharacterLevel, 2);

  server.Start();
  EXPECT_EQ(ana.Balance("GD"), 10);
  EXPECT_EQ(ana.Balance("BF"), 2);
  EXPECT_EQ(ana.Stored("ActivePlayerLoadout")["SkillLevels"], "[3, 1]"_json);
}

TEST_F(Characters, ACharacterLevelNeedsFragmentsAndGold) {
  const Json vekt = R"({"CharacterID": "vekt_01"})"_json;
  // Without the fragments the call answers with the unchanged level, not with an error.
  EXPECT_EQ(ana.Run("levelUpCharacter", vekt)["CharacterLevel"], 1);
  Give(ana, {"vekt_01=50"});
  EXPECT_EQ(ana.Run("levelUpCharacter", vekt)["CharacterLevel"], 2);
  EXPECT_EQ(ana.Run("levelUpCharacter", vekt)["CharacterFragments"], 46);
  EXPECT_EQ(ana.Balance("GD"), 50);
}

TEST_F(Characters, ALoadoutHoldsOnlyWhatIsOwnedAtItsRealLevels) {
  const Json before = ana.Stored("ActivePlayerLoadout");
  // Both arguments are JSON text. The choices default to an empty object, for the saves that test
  // the loadout alone.
  const auto save = [&](const char* loadout, const char* choices = "{}") {
    return ana.Run("setCharacterData", Json::Object({{"ActivePlayerLoadout", Json::Parse(loadout)},
                                                     {"UserCharacters", Json::Parse(choices)}}));
  };
  // The list is built in full before the loop starts, so the seven saves run one after the other
  // and each answer is checked afterwards. Each answer must carry the loadout from before the
  // first save, which also shows that no earlier one in the list got through.
  for (const Json& refused : {
           save(R"({"MainCharacterID": ""})"),
           save(R"({"MainCharacterID": "doral_01"})"),
           save(R"({"MainCharacterID": "vekt_01", "SupportCharacterIDs": ["", "vekt_01"]})"),
           save(R"({"MainCharacterID": "vekt_01", "MainCharacterSkinID": "vekt_02"})"),
           save(R"({"MainCharacterID": "vekt_01", "MainCharacterColorIndex": 1})"),
           save(R"({"MainCharacterID": "mobey_01"})",
                R"({"vekt_01": {"CachedSkillIds": ["vekt_01_sp_03", ""]}})"),
           save(R"({"MainCharacterID": "vekt_01"})",
                R"({"vekt_01": {"CachedSkillIds": ["mobey_01_sp_01", ""]}})"),
       }) {
    EXPECT_NE(refused["ValidationError"], "");
    EXPECT_EQ(refused["ActivePlayerLoadout"], before);
  }
  EXPECT_EQ(ana.Stored("ActivePlayerLoadout"), before);

  // With these the player owns doral_01, which was refused as the main character above, and the
  // skin that the next save picks.
  Give(ana, {"doral_01=15", "doral_02=1"});
  save(
      R"({"MainCharacterID": "doral_01", "MainCharacterSkinID": "doral_02", "SupportCharacterIDs": ["vekt_01", ""],
           "Level": 10, "SupportLevel": [9, 9], "SkillIDs": ["trisk_01_sp_03", "trisk_01_sp_03"], "MaxHealthMultiplier": 50})",
      R"({"doral_01": {"CachedSkillIds": ["doral_01_sp_02", ""]}})");
  const Json saved = ana.Stored("ActivePlayerLoadout");
  // What the client claims about strength is replaced: Level 10 becomes 1, SupportLevel [9, 9]
  // becomes [1, 0], as the second support slot is empty, and the multiplier of 50 becomes 1. The
  // skills come from CachedSkillIds of the main character, not from the SkillIDs that were sent.
  // Just the keys listed here are compared.
  const Json expected = R"({"MainCharacterSkinID": "doral_02", "Level": 1, "SupportLevel": [1, 0],
                            "SkillIDs": ["doral_01_sp_02", ""], "MaxHealthMultiplier": 1})"_json;
  for (const auto& [key, value] : expected.AsObject())
    EXPECT_EQ(saved[key], value) << key;
}

TEST_F(Characters, AGiftIsAnnouncedAndGrantedOnce) {
  // The announcement is stored as one text with commas between its fields. The next test expects a
  // title with a comma to be refused, since it would shift the fields after it.
  ASSERT_EQ(server.Gift({"Ana", "GD=500", "--title", "Hello", "--message", "For you", "--rarity", "2"}), 0);
  EXPECT_EQ(ana.Stored("StartupUpdate"), "Hello,For you,2,GD,500");
  ana.Run("grantGiftItems");
  ana.Run("grantGiftItems");
  // The starting 100 and one gift of 500 make 600; a second grant would show as 1100.
  EXPECT_EQ(ana.Balance("GD"), 600);
}

TEST(Gifts, AreRefusedWhenTheyCouldNotBeGranted) {
  TestServer server;
  ApiClient ana(server.Port());
  ana.LogIn("some-device");
  const std::vector<std::string> cases[] = {
      {"nobody", "GD=5"},      {ana.Id, "GD=-5"},         {ana.Id, "GD"},
      {ana.Id, "dragon_01=1"}, {ana.Id, "vekt_01_col=9"}, {ana.Id, "GD=5", "--title", "Hi, you"}};
  for (const auto& arguments : cases)
    EXPECT_NE(server.Gift(arguments), 0) << arguments.back();
  EXPECT_EQ(server.Gift({ana.Id, "GD=5"}), 0);
  // The gift of gold has been accepted but not yet granted, so it still occupies the player's one
  // place for a gift.
  EXPECT_NE(server.Gift({ana.Id, "GM=5"}), 0) << "it would replace the first";
}

TEST_F(Characters, TheTutorialPaysAndRatesOnlyAtFirst) {
  std::vector<Json> pay;
  // The lost match pays nothing and does not use up a reward. The three wins after it pay 50, 50
  // and 100, and the fourth win pays nothing, which takes the balance from 100 to 300.
  for (const bool won : {false, true, true, true, true}) {
    pay.push_back(ana.Run("finishTutorialMatch", Json::Object({{"IsWin", won}}))["MatchRewards"]);
  }
  EXPECT_EQ(Json(pay), R"(["0", "50", "50", "100", "0"])"_json);
  EXPECT_EQ(ana.Balance("GD"), 300);

  ana.Run("setStartingMMR", R"({"TurnSpeed": 1, "GemCount": 9000, "CounterGemsCount": 9000})"_json);
  // The second call sends quite different figures and must leave the rating of the first in place.
  ana.Run("setStartingMMR", R"({"TurnSpeed": 0, "GemCount": 0, "CounterGemsCount": 0})"_json);
  EXPECT_EQ(ana.Stored("MMR"), 2200);
}

/// Starts a minute into a tour event, early in a season, so that nothing rolls over by itself.
class TimedTest : public ServerTest {
 protected:
  using ServerTest::ServerTest;

  void SetUp() override { GoTo("2040-01-02T06:01:00Z"); }

  // Takes a point in time, not a span: the clock is advanced by the difference from the server's
  // present time. Logging in under the same name reaches the same player, whose tours and points
  // the tests compare across the jump. It replaces `ana`, so a reference to the old client's
  // ticket or state should not be kept over it.
  void GoTo(std::string_view time) {
    server.AdvanceClock(DateTime::Parse(time).value() - server.Now());
    ana = NewPlayer("Ana");
  }
};

// These two repeat what WeeklyTours writes out as text, MilestoneRewardCP and the three Rewards,
// and must change together with it.
constexpr int MILESTONE_CP = 10;
constexpr int MILESTONES = 3;

/// One event a week, which ends on Mondays at 06:00, with `MILESTONES` of `MILESTONE_CP` each.
TestServerOptions WeeklyTours() {
  // The one listed week lies in 2025 while the tests run in 2040, so they rely on the server to
  // carry the event on from week to week. Both dates are Mondays, as is 2040-01-02, where
  // TimedTest starts.
  return {.TitleData = {{"WorldTourEvents2", R"([
      {"Id": "lantern_week", "MilestoneRewardCP": 10, "Rewards": ["milestone", "milestone_friend", "event"]}])"},
                        {"EventList", R"([{"Id": "week", "TypeOfEvent": 2, "Data": "lantern_week",
                         "StartTime": "2025-01-06T06:00:00Z", "EndTime": "2025-01-13T06:00:00Z"}])"}},
          // Its stages are won without a match.
          .FastMatches = true};
}

class Tours : public TimedTest {
 protected:
  Tours() : TimedTest(WeeklyTours()) {}

  // The forms without a player use `ana` as it is at the time of the call, so they follow a new
  // login by GoTo. The static ones serve the tests in which two clients take turns.
  WorldTourEventInfo Load(const char* function = "getActiveTours") { return Load(ana, function); }
  static WorldTourEventInfo Load(ApiClient& player, const char* function = "getActiveTours") {
    return FromJson<WorldTourEventInfo>(player.Run(function));
  }
  // Returns a reference into `info`, which must therefore outlive it. With a temporary, as in
  // TourAt(Load(), 0).Id, the value has to be taken within the same expression. A slot that does
  // not exist throws.
  static const Tour& TourAt(const WorldTourEventInfo& info, int slot) {
    return *info.TourInfoList->at(slot).Tour;
  }
  static Json Naming(const Tour& tour) { return Json::Object({{"TourID", tour.Id}}); }

  WorldTourEventInfo WinStage(const Tour& tour) { return WinStage(ana, tour); }
  static WorldTourEventInfo WinStage(ApiClient& player, const Tour& tour) {
    // A start that succeeds answers with null, while a refused one answers with an object that has
    // an error. The finish may follow at once because WeeklyTours sets FastMatches.
    EXPECT_EQ(player.Run("startTourStage", Naming(tour)), Json());
    return FromJson<WorldTourEventInfo>(player.Run("finishTourStage", Naming(tour)));
  }

  // Without an old id, null is sent for it, as the tests do for Unlock, which names no tour to
  // give up.
  Json Refresh(const char* type, const Json& oldId = {}) {
    return ana.Run("replaceActiveTour", Json::Object({{"OldTourID", oldId}, {"RefreshType", type}}));
  }

  /// Drafts the replacement of the first tour on a snapshot, lets `meanwhile` change what it likes, and then
  /// gives the draft the writer's turn, as a request does. Nothing when the draft no longer holds.
  std::optional<Json> ReplaceDrafted(const std::function<void(Backend&)>& meanwhile) {
    // The tour to replace is fixed here, before `meanwhile` runs, so the draft and its later check
    // speak of the same one.
    const Json parameter = Json::Object({{"OldTourID", TourAt(Load(), 0).Id}, {"RefreshType", "Replace"}});
    Backend backend = OpenBackend();
    SeededRandom random;
    // Builds a new call for each transaction, with the player read through that transaction's Sql.
    // The second call thus sees what `meanwhile` has changed, which is what the draft is checked
    // against.
    const auto callIn = [&](Sql& sql) {
      return Call{backend,
                  backend.Title,
                  sql,
                  Arguments(parameter),
                  backend.Now(),
                  random,
                  Player(sql, ana.Id, backend.Now())};
    };
    Request::Drafted draft;
    backend.Storage.Read([&](Sql& sql) {
      Call call = callIn(sql);
      draft = functions::DraftReplaceActiveTour(call);
    });
    // Runs between the two transactions and inside neither, so it can write to the database
    // itself, through the server or through this backend.
    meanwhile(backend);
    // Taken after `meanwhile`, so that a difference further down can come just from the draft's
    // own turn.
    const std::string before = server.Database().Contents();
    std::optional<Json> answer;
    backend.Storage.Write([&](Sql& sql) {
      Call call = callIn(sql);
      const DraftedAnswer* drafted = draft(call);
      // The answer is copied while the call is still there; a null pointer means that the draft no
      // longer holds. The transaction ends normally in that case too, so the draft itself must
      // have written nothing.
      answer = drafted ? std::optional(drafted->Answer) : std::nullopt;
    });
    if (!answer) {
      EXPECT_EQ(server.Database().Contents(), before) << "a draft that no longer holds changed something";
    }
    return answer;
  }
};

// Finishing is refused before a start, and again right after a win, so each win needs a start of
// its own. Three wins complete the tour and bring 35 CP, which passes the milestones at 10, 20 and
// 30. With the tour's own chest that makes four, handed out one at a time.
TEST_F(Tours, OnlyAStartedStageCountsAndEveryChestIsGrantedOnce) {
  const WorldTourEventInfo map = Load();
  const Tour& tour = TourAt(map, 2);
  ASSERT_EQ(tour.Stages.size(), 3u);
  EXPECT_TRUE(ana.IsRefused("finishTourStage", Naming(tour)));
  EXPECT_EQ(WinStage(tour).CP, 0);
  EXPECT_TRUE(ana.IsRefused("finishTourStage", Naming(tour)));
  WinStage(tour);
  const WorldTourEventInfo finished = WinStage(tour);
  EXPECT_EQ(finished.CP, 35);
  EXPECT_EQ(finished.TourInfoList->at(2).CompletedStages, 3);
  EXPECT_TRUE(ana.Run("startTourStage", Naming(tour)).Contains("error"));

  int gold = ana.Balance("GD");
  std::vector<WorldTourRewardType> types;
  // The first chest comes with the map and the others with getNextRewards, until an answer has
  // none. MoreRewards must be true for the first three and false for the fourth.
  for (WorldTourEventInfo info = Load(); info.UnclaimedRewards; info = Load("getNextRewards")) {
    types.push_back(info.UnclaimedRewards->Type);
    EXPECT_EQ(info.MoreRewards, types.size() < 4);
    // The finished tour has already left its slot when its chest is shown.
    EXPECT_NE(TourAt(info, 2).Id, tour.Id);
    for (const Reward& reward : info.UnclaimedRewards->Rewards)
      gold += reward.RewardId == "GD" ? reward.Amount : 0;
  }
  using enum WorldTourRewardType;
  EXPECT_THAT(types, testing::ElementsAre(WorldTourRewardType::Tour, Milestone, Milestone, Event));
  // The balance was read before the loop and the gold of each chest added to it, so a chest
  // granted twice or not at all would show here.
  EXPECT_EQ(ana.Balance("GD"), gold);
  const auto characters = FromJson<CharacterMap>(ana.Stored("UserCharacters"));
  EXPECT_TRUE(characters.at("pelva_01").Unlocked() || characters.at("doral_01").Unlocked());
  EXPECT_EQ(characters.at("trisk_01").CharacterFragments, 0) << "not offered at this rank";
}

// Follows the 100 gems that the player starts with. The first replacement is free, the unlock
// takes 25, and seven more replacements take 10 each, which leaves 5. The next one cannot be paid.
// The refused unlock and the unknown tour must cost nothing, or the 75 in between would not hold.
TEST_F(Tours, ReplacingIsFreeThenPaidThenUnaffordable) {
  Json id = TourAt(Load(), 0).Id;
  id = Refresh("Replace", id)["Tour"]["Id"];
  EXPECT_EQ(ana.Balance("GM"), 100);
  EXPECT_TRUE(Refresh("Unlock").Contains("Tour"));
  EXPECT_TRUE(Refresh("Unlock").Contains("error"));
  EXPECT_TRUE(Refresh("Replace", "gone").Contains("error"));
  EXPECT_EQ(ana.Balance("GM"), 75);

  for (int count = 0; count < 7; ++count)
    id = Refresh("Replace", id)["Tour"]["Id"];
  EXPECT_EQ(Refresh("Replace", id)["error"], "IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_FUNDS");
  EXPECT_EQ(ana.Balance("GM"), 5);
  // The refused replacement leaves the last tour that was paid for in its slot.
  EXPECT_EQ(id, TourAt(Load(), 0).Id);
}

TEST_F(Tours, AReplacementDrawnAheadIsTakenOnlyWhileAllThatItWasDrawnFromStands) {
  Refresh("Replace", TourAt(Load(), 2).Id);  // The free one.
  // Writes a value straight into the player's data, for changes that would take many requests to
  // bring about.
  const auto changeText = [&](Backend& backend, DataScope scope, std::string_view key, const char* text) {
    backend.Storage.Write([&](Sql& sql) { Player(sql, ana.Id, backend.Now()).SetText(scope, key, text); });
  };
  // None of these touches the tour being replaced, but each alters something else that the draw
  // depends on: the other tours, the stage under way, the rank or the team. Each round makes a new
  // draft, so the changes may pile up without disturbing the next one.
  const std::pair<const char*, std::function<void(Backend&)>> changes[] = {
      {"another tour replaced", [&](Backend&) { Refresh("Replace", TourAt(Load(), 1).Id); }},
      {"a stage started", [&](Backend&) { ana.Run("startTourStage", Naming(TourAt(Load(), 1))); }},
      {"a new rank",
       [&](Backend& backend) { changeText(backend, DataScope::ReadOnly, "CurrentRank", "rank_silver"); }},
      {"a new team",
       [&](Backend& backend) {
         changeText(backend, DataScope::ReadOnly, "ActivePlayerLoadout",
                    R"({"MainCharacterID": "doral_01"})");
       }},
  };
  for (const auto& [change, meanwhile] : changes) {
    SCOPED_TRACE(change);
    EXPECT_EQ(ReplaceDrafted(meanwhile), std::nullopt);
  }

  const int gems = ana.Balance("GM");
  // With nothing changed in between, the draft holds. It costs 10 gems, as the free replacement
  // was used up at the start; the gems are read after the loop because one of the changes there
  // also paid for a replacement.
  const std::optional<Json> answer = ReplaceDrafted([](Backend&) {});
  ASSERT_TRUE(answer && answer->Contains("Tour"));
  EXPECT_EQ(TourAt(Load(), 0).Id, (*answer)["Tour"]["Id"]);
  EXPECT_EQ(ana.Balance("GM"), gems - 10);
}

TEST_F(Tours, NoTwoToursOnTheMapShowTheSameOpponent) {
  const auto expectOneFaceEach = [](const WorldTourEventInfo& map) {
    std::vector<std::string> faces = {map.TimeLimitedTour->Tour->GetCurrentStage()->CharacterID};
    for (const TourInfo& info : *map.TourInfoList)
      faces.push_back(info.Tour->GetCurrentStage()->CharacterID);
    // Sorting brings equal opponents next to each other, which adjacent_find needs to see them.
    // The opponent of the time-limited tour counts along with those in the slots.
    std::ranges::sort(faces);
    EXPECT_TRUE(std::ranges::adjacent_find(faces) == faces.end()) << testing::PrintToString(faces);
  };
  expectOneFaceEach(Load());
  // Goes through slots 0, 1, 2, 0 and 1. The first replacement is free and the other four take 40
  // of the 100 gems, so the assertion does not fail for lack of funds.
  for (int replacement = 0; replacement < 5; ++replacement) {
    const std::string id = TourAt(Load(), replacement % 3).Id;
    ASSERT_TRUE(Refresh("Replace", id).Contains("Tour"));
    expectOneFaceEach(Load());
  }
  // The refresh at 06:00 draws several tours at once, which is another way for two alike to meet.
  GoTo("2040-01-03T06:00:01Z");
  expectOneFaceEach(Load());
}

TEST_F(Tours, ADayRefreshesUntouchedToursAndAWeekStartsANewEvent) {
  const WorldTourEventInfo monday = Load();
  EXPECT_EQ(monday.NextRefreshDateTime, DateTime::Parse("2040-01-03T06:00:00Z"));
  // One stage each in slots 0 and 1 marks those tours as begun. Slot 2 is left alone, so the next
  // day may replace it.
  WinStage(TourAt(monday, 0));
  WinStage(TourAt(monday, 1));

  GoTo("2040-01-03T06:00:01Z");
  // Monday's time-limited tour ended with the refresh, one second ago. The one on the new map ends
  // at the next refresh in turn.
  EXPECT_TRUE(ana.Run("startTourStage", Naming(*monday.TimeLimitedTour->Tour)).Contains("error"));
  const WorldTourEventInfo tuesday = Load();
  EXPECT_EQ(TourAt(tuesday, 1).Id, TourAt(monday, 1).Id);
  EXPECT_NE(TourAt(tuesday, 2).Id, TourAt(monday, 2).Id);
  EXPECT_EQ(tuesday.TimeLimitedTour->Tour->EndTime, tuesday.NextRefreshDateTime);
  // The CP belong to the event and not to the day, so Monday's 10 are still there on Tuesday and
  // are gone only in the next week.
  EXPECT_EQ(tuesday.CP, 10);

  GoTo("2040-01-09T06:00:01Z");
  const WorldTourEventInfo nextWeek = Load();
  EXPECT_EQ(nextWeek.CP, 0);
  const std::string events = ana.Call("GetTitleData")["Data"]["EventList"].AsString();
  EXPECT_NE(nextWeek.EventId, monday.EventId);
  // The game's list must hold the new event and still hold the one that has just ended.
  EXPECT_THAT(events,
              testing::AllOf(testing::HasSubstr(nextWeek.EventId), testing::HasSubstr(monday.EventId)));
}

// Two processes on one database whose clocks lie on either side of the end of an event, take a player's
// requests in turn. Once one has moved the player on to the next event, the other, behind, neither takes the
// player back nor zeroes the CP, and each event's milestones pay once.
TEST_F(Tours, ProcessesWhoseClocksDifferAcrossAnEventsEndMoveAPlayerOnlyForwardAndPayEachMilestoneOnce) {
  const DateTime end = DateTime::Parse("2040-01-09T06:00:00Z").value();
  TestServerOptions aheadOptions = WeeklyTours();
  aheadOptions.Beside = &server;
  TestServer ahead(aheadOptions);
  // The clocks end up twice CLOCKS_ASIDE apart, with the end of the event halfway between them.
  server.AdvanceClock(end - CLOCKS_ASIDE - server.Now());
  ahead.AdvanceClock(end + CLOCKS_ASIDE - ahead.Now());
  ApiClient behind(server.Port());
  behind.LogIn("device-of-Ana");
  ApiClient there(ahead.Port());
  // The same ticket on both servers makes the two clients one player.
  there.Ticket = behind.Ticket;

  std::map<std::string, int> milestonesOf;
  std::map<std::string, int> highestCP;
  // Checks that an event's CP do not fall, then takes the waiting chests and counts each one that
  // is not a tour's own. They are counted under the event that the chest's answer names, as a
  // chest may come after the player has moved on.
  const auto take = [&](ApiClient& player, const WorldTourEventInfo& info) {
    EXPECT_GE(info.CP, highestCP[info.EventId]) << info.EventId << "'s CP went down";
    highestCP[info.EventId] = std::max(highestCP[info.EventId], info.CP);
    for (WorldTourEventInfo next = info; next.UnclaimedRewards; next = Load(player, "getNextRewards")) {
      milestonesOf[next.EventId] += next.UnclaimedRewards->Type != WorldTourRewardType::Tour;
    }
  };
  const auto finishTour = [&](ApiClient& player) {
    WorldTourEventInfo info = Load(player);
    take(player, info);
    // Has to be a copy: `info` is assigned anew within the loop, and a reference from TourAt would
    // point into the old one.
    const Tour tour = TourAt(info, 0);
    // Begins after the stages already won, in case the tour was begun earlier.
    for (int stage = tour.CompletedStages; stage < std::ssize(tour.Stages); ++stage) {
      info = WinStage(player, tour);
      take(player, info);
    }
    take(player, Load(player));
    return info.EventId;
  };

  // The order matters: the process behind plays the old event first, and then the one ahead moves
  // the player on. From there both must report the new event, even the one whose clock still lies
  // before its start.
  const std::string before = finishTour(behind);
  const std::string after = finishTour(there);
  EXPECT_NE(before, after);
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    EXPECT_EQ(finishTour(turn % 2 == 0 ? behind : there), after);
  }
  for (const std::string& event : {before, after}) {
    // The expected count comes from the highest CP seen: 25 would give 2 and 35 would give 3, and
    // more than that still gives 3, as there are no further milestones.
    EXPECT_EQ(milestonesOf[event], std::min(highestCP[event] / MILESTONE_CP, MILESTONES)) << event;
  }
  EXPECT_EQ(ahead.Log(), "");
}

// Only a later day gives a new count of the stages that a player may finish: a process whose clock is behind,
// across midnight, gives none.
TEST(TourDays, AProcessWhoseClockIsBehindGivesNoSecondCountOfTheDaysStages) {
  constexpr int STAGES_A_DAY = 2;
  const DateTime midnight = DateTime::Parse("2040-01-04T00:00:00Z").value();
  TestServerOptions options = WeeklyTours();
  options.Arguments = {"--tour-stages-per-day", std::to_string(STAGES_A_DAY)};
  TestServer behindServer(options);
  // The second server works beside the first, so it is declared after it and ends before it.
  options.Beside = &behindServer;
  TestServer aheadServer(options);
  behindServer.AdvanceClock(midnight - CLOCKS_ASIDE - behindServer.Now());
  aheadServer.AdvanceClock(midnight + CLOCKS_ASIDE - aheadServer.Now());
  ApiClient behind(behindServer.Port());
  behind.LogIn("a-device");
  ApiClient ahead(aheadServer.Port());
  ahead.Ticket = behind.Ticket;

  // The stages of all tours, from the first, so that no tour runs out of them.
  const auto finishes = [](ApiClient& player) {
    const auto info = FromJson<WorldTourEventInfo>(player.Run("getActiveTours"));
    // Finds the first tour whose Completed is false. The result is used without a check, so there
    // must be an unfinished tour on the map.
    const auto open = std::ranges::find(*info.TourInfoList, false, &TourInfo::Completed);
    const Json naming = Json::Object({{"TourID", open->Tour->Id}});
    EXPECT_EQ(player.Run("startTourStage", naming), Json());
    // The limit shows at the finish and not at the start, which must succeed even when the day's
    // count is used up.
    return !player.IsRefused("finishTourStage", naming);
  };
  // Before midnight the player finishes two stages and is refused the third. The process ahead is
  // already in the new day and gives two more. Back at the one behind, the older day must not open
  // a count again, so the first attempt is refused.
  const std::pair<ApiClient*, std::vector<bool>> turns[] = {
      {&behind, {true, true, false}},
      {&ahead, {true, true, false}},
      {&behind, {false}},
  };
  for (const auto& [player, expected] : turns) {
    std::vector<bool> finished;
    for (size_t stage = 0; stage < expected.size(); ++stage)
      finished.push_back(finishes(*player));
    EXPECT_EQ(finished, expected) << (player == &behind ? "behind" : "ahead");
  }
  EXPECT_EQ(behindServer.Log(), "");
  EXPECT_EQ(aheadServer.Log(), "");
}

class Seasons : public TimedTest {
 protected:
  // Adds the point changes and a single ranked match directly to the player's standing, in one
  // transaction, so no match has to be played. The clock is the backend's, which decides the term
  // that the match counts for.
  void PlayRanked(const std::vector<int>& pointChanges) {
    Backend backend = OpenBackend();
    backend.Storage.Write([&](Sql& sql) {
      Standing standing(Player(sql, ana.Id, backend.Now()), backend.Title, backend.Now());
      for (const int change : pointChanges)
        standing.AddPoints(change);
      standing.NoteRankedMatch();
      standing.Save();
    });
  }

  // Decides as the game would, from the title data and the player's stored data, whether chests
  // wait. It claims nothing, so a test can ask before and after Collect.
  bool GameSeesRewards() {
    const Json season = Json::Parse(ana.Call("GetTitleData")["Data"]["CurrentSeasonData"].AsString());
    return FromJson<SeasonPlayerData>(ana.Stored("SeasonRewardData"))
        .HasRewards(FromJson<CurrentSeasonTitleData>(season));
  }

  SeasonEndResult Collect() { return FromJson<SeasonEndResult>(ana.Run("getSeasonEndResult2")); }

  CurrentSeasonTitleData Current() {
    return FromJson<CurrentSeasonTitleData>(
        Json::Parse(ana.Call("GetTitleData")["Data"]["CurrentSeasonData"].AsString()));
  }

  /// A ranked match and the chests of the ended terms, as a process whose clock says `now` gives them, and
  /// whether the game is then told of more.
  std::pair<int, bool> PlayAndCollectAt(DateTime now) {
    Backend backend = OpenBackend();
    int collected = 0;
    bool isOffered = false;
    backend.Storage.Write([&](Sql& sql) {
      Standing standing(Player(sql, ana.Id, now), backend.Title, now);
      standing.AddPoints(1);
      standing.NoteRankedMatch();
      for (collected = 0; standing.TakeEndedTerm(); ++collected) {
      }
      standing.Save();
      isOffered = standing.Unclaimed().HasRewards(CurrentSeason(sql, backend.Title, now));
    });
    return {collected, isOffered};
  }
};

// Two processes whose clocks lie 10 s apart, across the end of a term or of a season, take a player's ranked
// matches and collections in turn. The one behind neither brings the earlier term back nor pays the later one
// before it ends, so the term that ended pays once.
TEST_F(Seasons, ProcessesWhoseClocksDifferAcrossATermsEndPayItOnce) {
  const CurrentSeasonTitleData season = Current();
  const std::pair<const char*, DateTime> ends[] = {
      {"Tero", season.GetTermEndTime(0).value()},
      {"Sini", DateTime::Parse(season.EndTime).value()},
  };
  // Each end gets a player of its own, so what was collected at the first cannot hide a fault at
  // the second.
  for (const auto& [player, end] : ends) {
    SCOPED_TRACE(end.ToString());
    ana = NewPlayer(player);
    int collectedBehind = 0;
    int collectedAhead = 0;
    for (int turn = 0; turn < 3; ++turn) {
      // The process behind always plays first, so the term that is about to end holds a match in
      // the first turn. The one ahead then collects it, once. In later turns the match of the one
      // behind must not reopen that term, and the matches played ahead belong to a term that has
      // not ended.
      const auto [behind, isOfferedBehind] = PlayAndCollectAt(end - 5s);
      const auto [ahead, isOfferedAhead] = PlayAndCollectAt(end + 5s);
      collectedBehind += behind;
      collectedAhead += ahead;
      EXPECT_FALSE(isOfferedBehind || isOfferedAhead) << "a chest that is not there is offered";
    }
    EXPECT_EQ(collectedBehind, 0);
    EXPECT_EQ(collectedAhead, 1);
  }
}

TEST_F(Seasons, EachPlayedTermPaysOnceHoweverLateAndHighRanksReset) {
  // The term is still running, so there is nothing to see or to collect yet.
  PlayRanked({120});
  EXPECT_FALSE(GameSeesRewards());
  EXPECT_FALSE(Collect().ObtainedRewards);

  GoTo("2040-01-20T00:00:00Z");
  EXPECT_TRUE(GameSeesRewards());
  // However large the gain, a change moves the player up by one rank, so six of them lead from
  // rank 1 to rank 7 and to 1999 points. The first term's chest is still unclaimed here and must
  // outlast this match.
  PlayRanked(std::vector(6, 9999));  // One rank each.
  EXPECT_EQ(ana.Run("getPlayerData")["RankPoints"], 1999);

  GoTo("2040-06-01T00:00:01Z");
  EXPECT_TRUE(GameSeesRewards());
  EXPECT_EQ(ana.Call("GetPlayerStatistics")["Statistics"],
            R"([{"StatisticName": "highest_points", "Value": 1999, "Version": 0},
      {"StatisticName": "rank_gold", "Value": 0, "Version": 0}])"_json);
  // Chests come oldest first, each with the rank and points of its own term: 1 and 120, then 7 and
  // 1999. Only the second one closes the season.
  const SeasonEndResult first = Collect();
  const SeasonEndResult second = Collect();
  EXPECT_EQ(std::tie(first.RankIndex, first.Points, first.SeasonComplete), std::tuple(1, 120, false));
  EXPECT_EQ(std::tie(second.RankIndex, second.Points, second.SeasonComplete), std::tuple(7, 1999, true));
  // The starting 100 gems and the 20 and 40 from the chests.
  EXPECT_EQ(ana.Balance("GM"), 100 + 20 + 40);
  EXPECT_FALSE(GameSeesRewards());
  EXPECT_FALSE(Collect().ObtainedRewards);
  // The definitions are looked up by rank index, so entry 7 must be the chest for the rank that
  // the second result reported.
  EXPECT_EQ(ana.Run("getSeasonEndGachaDefinitions").At(7)["id"], "season_gold");
}

TEST_F(Seasons, TheOperatorEndsTheTermAndThenTheSeasonAtOnce) {
  const auto current = [&] {
    return FromJson<CurrentSeasonTitleData>(
        Json::Parse(ana.Call("GetTitleData")["Data"]["CurrentSeasonData"].AsString()));
  };
  const CurrentSeasonTitleData before = current();
  PlayRanked({120});
  // Ends the term without moving the clock. The season and its end time stay as they were, and
  // just the number of the term goes up.
  ASSERT_EQ(server.End("term"), 0) << server.Log();
  const CurrentSeasonTitleData secondTerm = current();
  EXPECT_EQ(std::tie(secondTerm.CurrentSeason, secondTerm.EndTime, secondTerm.CurrentTerm),
            std::tuple(before.CurrentSeason, before.EndTime, before.CurrentTerm + 1));
  EXPECT_TRUE(GameSeesRewards());
  const SeasonEndResult term = Collect();
  EXPECT_EQ(std::tie(term.RankIndex, term.Points, term.SeasonComplete), std::tuple(1, 120, false));
  EXPECT_FALSE(GameSeesRewards());

  PlayRanked(std::vector(6, 9999));
  ASSERT_EQ(server.End("term"), 0) << "the last term ends its season";
  const CurrentSeasonTitleData next = current();
  EXPECT_EQ(next.PreviousSeason, before.CurrentSeason);
  // A new season counts its terms from 0 again, while its own index goes on by one.
  EXPECT_EQ(std::tie(next.CurrentTerm, next.SeasonIndex), std::tuple(0, before.SeasonIndex + 1));
  // CurrentSeason reads as a time, which must not lie ahead of the server's clock, or the new
  // season would not have begun.
  EXPECT_LE(DateTime::Parse(next.CurrentSeason).value(), server.Now());
  const SeasonEndResult season = Collect();
  EXPECT_EQ(std::tie(season.RankIndex, season.SeasonComplete), std::tuple(7, true));
  EXPECT_EQ(ana.Run("getPlayerData")["RankPoints"], 1600) << "gold demotes at the season's end";

  // Ends a season in which no match was played: it becomes the previous one like any other but
  // leaves no chest.
  ASSERT_EQ(server.End("season"), 0);
  EXPECT_EQ(current().PreviousSeason, next.CurrentSeason);
  EXPECT_FALSE(GameSeesRewards()) << "nothing was played in the season that ended";
}

}  // namespace
}  // namespace tarvo
