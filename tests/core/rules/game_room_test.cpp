/*
 * Plays matches against the room and compares what each side hears. A test sends messages for side
 * 0 or 1 and reads the answers as lines of text, the message code first and * for a part that does
 * not matter. Heard hands over the lines since the last look, and Forget drops them. Start brings
 * a match into play, while Enter leaves it waiting for the sides to ask for the start. Match time
 * moves when a test advances match.clock, so timers fire at known moments, and results collects
 * the announced winners.
 */
#include "core/rules/game_room.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "base/strings.h"
#include "core/rules/test_match.h"

namespace tarvocore {
namespace {

using enum MessageCode;
using testing::IsEmpty;

ExplosionChainInfo GreenGems(int count) {
  return Explosion(1, {{GREEN, {.CrashGemCount = count}}});  // Crash gems earn no group bonus.
}

TEST(Entering, UsesTheHigherRankClampedToTheTables) {
  // A rank of -1 uses the lowest table row and 9 the highest. Four gems at a multiplier of 1.5
  // queue 6 in the low row; the high row halves that to 3.
  const std::tuple<int, int, const char*, const char*, const char*> cases[] = {
      {-1, -1, "102 B2 yard low *", "110 1000 800 *", "680 6"},
      {0, 1, "102 B2 peak high *", "110 2000 1600 *", "680 3"},
      {9, 0, "102 B2 peak high *", "110 2000 1600 *", "680 3"},
  };
  for (const auto& [rank0, rank1, info, start, garbage] : cases) {
    TestMatch match(GameMode::PVPOnline);
    match.players[0]->currentRankIndex = rank0;
    match.players[1]->currentRankIndex = rank1;
    match.players[0]->loadout.GarbageMultiplier = 1.5f;
    match.Enter();
    match.Send(0, Message(BattleStartRequest, false));
    match.Send(1, Message(BattleStartRequest, false));
    match.Send(0, GreenGems(4));
    EXPECT_THAT(match.Heard(0), AreLines({info, start, "720 *", garbage, "780 *", "520 *"}));
  }
}

TEST(Entering, ARefusedLoadoutLeavesARoomThatIgnoresMessages) {
  TestMatch match(GameMode::PVPOnline);
  match.players[1]->loadout.MainCharacterID = "nobody";
  EXPECT_THROW(match.Enter(), std::invalid_argument);
  match.Send(0, RoundFinalizeRequest);
  match.room->GameIsFinished(0, true);
  EXPECT_THAT(match.Heard(0), IsEmpty());
  EXPECT_THAT(match.results, IsEmpty());
}

TEST(Starting, APeerCanNeitherStartAloneNorStartAgain) {
  TestMatch match(GameMode::PVPOnline);
  match.Enter();
  match.Forget();
  match.Send(0, Message(BattleStartRequest, true));
  // One side's request is not enough: until the other has asked too, an explosion is refused.
  EXPECT_THROW(match.Send(0, GreenGems(4)), std::invalid_argument);
  EXPECT_THAT(match.Heard(0), IsEmpty());

  match.Send(1, Message(BattleStartRequest, false));
  match.Forget();
  match.Send(1, Message(BattleStartRequest, true));
  match.Send(0, RoundFinalizeRequest);
  const Lines first = match.Heard(0);
  // The two starting pairs used ids 0 to 3, so the next begins with 4. Side one asks later and
  // gets the very same line.
  EXPECT_THAT(first, AreLines({"796 4,*", "410 *"}));
  match.Send(1, RoundFinalizeRequest);
  EXPECT_THAT(match.Heard(1), AreLines({"420 *", first.at(0), "410 *"}));
}

TEST(Starting, TheTutorialStartsAloneWithItsScriptedGemsAndUniqueIds) {
  TestMatch match(GameMode::TutorialMatch);
  match.Enter();
  match.room->EnqueueTutorialGems("1,0,3,1");
  EXPECT_THROW(match.room->EnqueueTutorialGems("1,0,3"), std::invalid_argument);
  EXPECT_THROW(match.room->EnqueueTutorialGems("1,0,x,1"), std::invalid_argument);
  // One counter numbers all these gems: the scripted ones are 0 and 1, the refused texts use up
  // none, this garbage gem is 2, and the drawn pair after it gets 3 and 4.
  EXPECT_EQ(match.room->GetGarbageGem(BLUE, 3)->GemID, 2);

  match.Send(0, Message(BattleStartRequest, true));
  match.Send(0, TutorialChargeSuperRequest);
  EXPECT_THAT(match.Heard(0), AreLines({"110 1000 800 0,1,0,0,1,3,1,0 3,*,0,4,*,0", "720 *", "780 1"}));
}

TEST(InProcess, SideOneGetsOnlyItsPairsAndEmptyDrops) {
  TestMatch match(GameMode::PVEWorldTour);
  match.Start();
  match.Send(1, RoundFinalizeRequest);
  match.Send(1, GarbageDropRequest);
  match.Send(1, TutorialChargeSuperRequest);
  EXPECT_THAT(match.Heard(0), AreLines({"420 0 1000 1000 0 800 800 0"}));
  EXPECT_THAT(match.Heard(1), AreLines({"795 4,*", "676 0"}));
}

TEST(MatchClock, StepsTheSpeedAndHoldsWhilePaused) {
  TestMatch match(GameMode::PVEWorldTour);
  match.Start();
  match.clock.Advance(40);
  // False holds the clock and true lets it run. The 1000 seconds in between do not count, and the
  // second true changes nothing, so 40 + 20 + 40 give 100.
  match.room->PauseTimer(false);
  match.clock.Advance(1000);
  match.room->PauseTimer(true);
  match.clock.Advance(20);
  match.room->PauseTimer(true);
  match.clock.Advance(40);
  EXPECT_THAT(match.Heard(1), AreLines({"720 400 2 0.25 8 1", "720 400 3 0.25 8 2", "720 400 3 0.25 8 3"}));
  EXPECT_EQ(match.room->GetGameTime(), 100);
}

TEST(CounterGems, AnswersCancelThenTurnTheAttack) {
  struct Case {
    int side;
    int amount;
    const char* sideZeroHears;
  };
  // 680 is the attack on side one and 682 the one on side zero. An answer cancels at half its
  // size: 5 take 3 off the 10, then 25 spend 14 on the last 7 and send back 11, and 22 cancel
  // those. The queue stops at 85, although 81 + 80 would be 161.
  const Case cases[] = {{0, 10, "680 10"}, {1, 5, "680 7"},   {1, 25, "682 11"}, {0, 22, "682 0"},
                        {0, 1, "680 1"},   {0, 80, "680 81"}, {0, 80, "680 85"}};
  TestMatch match(GameMode::PVPOnline);
  match.Start();
  for (const auto& [side, amount, sideZeroHears] : cases) {
    match.Send(side, GreenGems(amount));
    EXPECT_EQ(match.Heard(0).at(0), sideZeroHears);
  }
}

TEST(CounterGems, GrowWithTimeButAreTotalledWithout) {
  // The four gems count double at 90 seconds and triple at 120. The 4 that closes the last line is
  // the total before that growth, so it is the same in all three cases.
  for (const auto& [seconds, queued] : {std::pair{89.9, "680 4"}, {90, "680 8"}, {120, "680 12"}}) {
    TestMatch match(GameMode::PVPOnline);
    match.Start();
    match.clock.Advance(seconds);
    match.Forget();
    match.Send(0, GreenGems(4));
    // Names the loser, whereas GameIsFinished names the winner.
    match.room->TriggerGameOver(0);
    EXPECT_THAT(match.Heard(0), AreLines({queued, "780 *", "520 *", "105 2 0 2 2 * 0 4"}));
  }
}

TEST(CounterGems, FallInTheAttackersPatternWithTheRemainderAtRandom) {
  TestMatch match(GameMode::PVPOnline);
  match.Start();
  std::set<int> ids;
  std::set<int> remainderColumns;
  // 7 and 2 less 1 leave 8. Six fill row 0 in the pattern; the other two go to two different
  // columns picked at random, and a second request finds the queue empty. Twenty rounds give every
  // column a good chance to turn up.
  for (int round = 0; round < 20; ++round) {
    match.Send(0, GreenGems(7));
    match.Send(0, Explosion(1, {{COLORLESS, {0, 1}}, {GREEN, {2}}}, {}, true));
    match.Send(1, GreenGems(1));  // Cancels one of the diamond's two, which are the newest.
    match.Forget();
    match.Send(1, GarbageDropRequest);
    match.Send(1, GarbageDropRequest);
    const Lines heard = match.Heard(1);
    ASSERT_THAT(heard, AreLines({"674 8 *,0,0,0,5 *,0,1,0,5 *,0,2,1,5 *,0,3,1,5 *,0,4,2,5 *,0,5,2,5 *,5 *,3",
                                 "674 0"}));

    const Lines words = tarvo::Split(heard[0], ' ');
    const std::vector<GarbageDrop> drops(words.begin() + 2, words.end());
    EXPECT_NE(drops[6].Col, drops[7].Col);
    for (const GarbageDrop& drop : drops) {
      EXPECT_TRUE(ids.insert(drop.GemID).second);
      if (drop.Row == 0) continue;
      // Above row 0 the colour still follows the pattern for the column, even though the column
      // was drawn at random.
      EXPECT_EQ(drop.Color, drop.Col == 5 ? RED : YELLOW);
      remainderColumns.insert(drop.Col);
    }
  }
  EXPECT_EQ(remainderColumns.size(), 6u);
}

TEST(Explosions, ChargeAndAttackByWhatWasDestroyed) {
  // A gem charges 0.025, one of the affinity colour 0.0375, so 12 red give 0.45. The 8 power gem
  // cells count twice: 16 are queued and charge 0.6. A lone diamond charges 0.35, but next to four
  // green gems only their 0.1 remains.
  const std::tuple<const char*, ExplosionChainInfo, Lines> cases[] = {
      {"three gems attack lightly", GreenGems(3), {"680 3", "780 0.075", "520 6 *"}},
      {"five are medium", GreenGems(5), {"680 5", "780 0.125", "520 7 *"}},
      {"six are heavy", GreenGems(6), {"680 6", "780 0.15", "520 8 *"}},
      {"the affinity colour charges more", Explosion(1, {{RED, {0, 12}}}), {"680 12", "780 0.45", "520 *"}},
      {"a lone diamond earns the bonus",
       Explosion(1, {{COLORLESS, {0, 1}}}, {}, true),
       {"680 0", "780 0.35", "520 6 *"}},
      {"a diamond that hits does not",
       Explosion(1, {{COLORLESS, {0, 1}}, {GREEN, {4}}}, {}, true),
       {"680 4", "780 0.1", "520 7 *"}},
      {"two power gems fire the skill twice and its support once, and earn no normal attack",
       Explosion(1, {{RED, {0, 0, 0, 8}}}, {{RED, 2, 2, 0, 0}, {RED, 2, 2, 4, 6}}),
       {"680 16", "780 0.6", "500 0 * -107 800 800 5 7", "500 0 * -107 800 800 5 7",
        "500 3 * -40 800 800 5 7"}},
  };
  for (const auto& [name, explosion, expected] : cases) {
    TestMatch match(GameMode::PVPOnline);
    match.Start();
    match.Send(0, explosion);
    EXPECT_THAT(match.Heard(0), AreLines(expected)) << name;
  }
}

TEST(Explosions, AreUsedAsFarAsTheyCanBeReadButRefusedWhenImpossible) {
  TestMatch match(GameMode::PVPOnline);
  match.Start();
  // Six columns of 14 cells hold 84 gems.
  EXPECT_THROW(match.Send(0, GreenGems(85)), std::invalid_argument);
  EXPECT_THROW(match.Send(0, GemExplosionRequest), std::invalid_argument);
  EXPECT_THAT(match.Heard(0), IsEmpty());

  // Breaks off one int32 short of the smallest report and still counts for 4. The next one lists
  // green twice, and both entries count: 4 + 2 + 2 + 3 = 11.
  match.Send(0, Message(GemExplosionRequest, 1, false, 3, 1, 0, 0, INT32_MAX));
  match.Send(0, Explosion(1, {{GREEN, {2}}, {GREEN, {2}}, {BLUE, {3}}}));
  EXPECT_THAT(match.Heard(0), AreLines({"680 4", "780 *", "520 *", "680 11", "780 *", "520 *"}));
}

TEST(Effects, LandOnlyForTheSenderAndAQueueThatExists) {
  TestMatch match(GameMode::PVPOnline);
  match.Start();
  match.Send(0, GreenGems(1));
  // The sender decides whose queue is used, not the first number: side one achieves nothing with
  // 0, while side zero lands the hit below with 1. There is no queue for 13 or -1.
  match.Send(1, Message(ActivateAbilityActionRequest, 0, SkillID::NormalAttackLight));
  match.Send(0, Message(ActivateAbilityActionRequest, 0, 13));
  match.Send(0, Message(ActivateAbilityActionRequest, 0, -1));
  EXPECT_EQ(match.players[1]->Health(), 800);
  match.Send(0, Message(ActivateAbilityActionRequest, 1, SkillID::NormalAttackLight));
  EXPECT_EQ(match.players[1]->Health(), 790);
}

TEST(Effects, OfOneTypeShareAStatusLineUntilTheyExpire) {
  TestMatch match(GameMode::PVPOnline);
  match.Start();
  const auto endTurn = [&] {
    match.Send(1, RoundFinalizeRequest);
    return match.Heard(1).back();
  };
  // A hex costs 5 health a turn for three turns. The first works in turns 1 to 3 and the second in
  // 2 to 4, so the losses are 5, 10, 10 and 5. The status ends with how many are active, the turns
  // left to the one that ends first, and the full length.
  const auto hex = [&] {
    match.Send(0, PowerGemExplosion(1, BLUE));
    match.Send(0, Message(ActivateAbilityActionRequest, 0, SkillID::SkillB));
  };
  hex();
  EXPECT_EQ(endTurn(), "410 -5 795 800 0 1000 1000 1 2 1 2 3");
  hex();
  EXPECT_EQ(endTurn(), "410 -10 785 800 0 1000 1000 1 2 2 1 3");
  EXPECT_EQ(endTurn(), "410 -10 775 800 0 1000 1000 1 2 1 1 3");
  EXPECT_EQ(endTurn(), "410 -5 770 800 0 1000 1000 0");
}

TEST(Minimising, EachSideHasItsOwnFiveSeconds) {
  using Events = std::vector<std::pair<int, MessageCode>>;
  constexpr MessageCode AWAY = AppMinimizationRequest;
  constexpr MessageCode BACK = AppInFocusRequest;
  const std::tuple<const char*, Events, Lines> cases[] = {
      {"back in time", {{0, AWAY}, {0, BACK}}, {}},
      {"the other side cannot save it", {{0, AWAY}, {1, AWAY}, {1, BACK}}, {"1 won"}},
      {"the first to leave loses", {{1, AWAY}, {0, AWAY}}, {"0 won"}},
      {"repeating it buys no time", {{0, AWAY}, {1, BACK}, {0, AWAY}}, {"1 won"}},
      {"leaving anew does", {{0, AWAY}, {0, BACK}, {0, AWAY}}, {}},
  };
  for (const auto& [name, events, results] : cases) {
    TestMatch match(GameMode::PVPOnline);
    match.Enter();
    for (const auto& [side, code] : events) {
      match.Send(side, code);
      match.clock.Advance(1);
    }
    // Events come a second apart and the clock stops at 5.5, so an absence that began at 0 has run
    // out, while one begun at 1 or 2 has not.
    match.clock.Advance(5.5 - match.clock.Elapsed());
    EXPECT_EQ(match.results, results) << name;
  }
}

TEST(Ending, HappensOnceAndStopsEverything) {
  TestMatch match(GameMode::PVPOnline);
  match.Start();
  match.Send(1, AppMinimizationRequest);
  match.clock.Advance(2);
  match.room->GameIsFinished(1, true);

  // Side one has won at 2 seconds. From here on neither another result, a message, a resumed clock
  // nor the countdown of side one's absence may change anything.
  match.room->GameIsFinished(0, true);
  match.Send(0, RoundFinalizeRequest);
  match.room->PauseTimer(true);
  match.clock.Advance(100);
  EXPECT_TRUE(match.room->gameOver);
  EXPECT_EQ(match.room->GetGameTime(), 2);
  EXPECT_THAT(match.Heard(0), IsEmpty());
  EXPECT_THAT(match.Heard(1), AreLines({"105 1 1 2 2 2 0 0"}));
  EXPECT_EQ(match.results, Lines{"1 won by default"});
}

TEST(Ending, SideZeroLosesWhenBothFall) {
  const std::tuple<GameMode, Lines> cases[] = {{GameMode::PVEWorldTour, {}},
                                               {GameMode::PVPOnline, {"105 1 0 *"}}};
  for (const auto& [mode, sideOneHears] : cases) {
    TestMatch match(mode);
    match.Start();
    match.players[0]->SetHealth(0);
    match.players[1]->SetHealth(-50);
    match.room->CheckForGameOver();
    EXPECT_THAT(match.Heard(0), AreLines({"105 2 0 *"}));
    EXPECT_THAT(match.Heard(1), AreLines(sideOneHears));
    EXPECT_EQ(match.results, Lines{"1 won"});
  }
}

TEST(Ending, ALeaverBeforeAnyoneLoadsOnlyClosesTheOtherConnection) {
  TestMatch match(GameMode::PVPOnline);
  NetworkService service;
  service.Initialize(true);
  const auto stayer = TestPeer::Connect(service, service.Listen(LOOPBACK, 0, 1));
  match.players[1]->Owner = stayer;
  // Closing the connection leads back into the room that closed it, which must neither block nor
  // announce a result.
  stayer->onRemoved = [&] { match.room->GameIsFinished(0, true); };  // As a server would.
  match.Enter();
  match.Forget();

  match.room->GameIsFinished(1, true);
  // The removal is counted after onRemoved has returned, so the checks below see its effect.
  EXPECT_EQ(stayer->AwaitRemoval(), 1);
  EXPECT_THAT(match.Heard(0), IsEmpty());
  EXPECT_THAT(match.results, IsEmpty());
}

TEST(Ending, TheRoomMayGoAwayMidMatchOrAsItAnnouncesTheResult) {
  TestMatch quit(GameMode::PVPOnline);
  quit.Start();
  quit.Send(0, AppMinimizationRequest);
  // The countdown of the absence is still pending and must not reach the room once it is gone.
  quit.room.reset();
  quit.clock.Advance(100);
  EXPECT_EQ(quit.peers[0]->Poll(), nullptr);

  TestMatch timedOut(GameMode::PVPOnline);
  // The room is destroyed inside its own callback, so it can touch nothing of itself afterwards.
  timedOut.room->onGameFinished = [&](Player&, Player&, bool) { timedOut.room.reset(); };
  timedOut.Start();
  timedOut.Send(0, AppMinimizationRequest);
  timedOut.clock.Advance(100);
  EXPECT_EQ(timedOut.room, nullptr);
}

TEST(Ending, RacingThreadsProduceOneResult) {
  for (int round = 0; round < 50; ++round) {
    TestMatch match(GameMode::PVPOnline);
    match.Start();
    match.Send(0, AppMinimizationRequest);
    const auto overstack = [&](int side) {
      // Both loops run until some thread has ended the match; side zero's absence does so at the
      // latest, once the clock has advanced.
      while (!match.room->gameOver) {
        match.Send(side, BoardClearedRequest);
      }
    };
    {
      // The threads are joined when the block closes, so the results are complete when they are
      // counted.
      const std::jthread racers[] = {std::jthread(overstack, 0), std::jthread(overstack, 1),
                                     std::jthread([&] { match.clock.Advance(60); }),
                                     std::jthread([&] { match.room->GameIsFinished(0, false); })};
    }
    ASSERT_EQ(match.results.size(), 1u);
    ASSERT_THAT(match.Heard(1), testing::Contains(testing::StartsWith("105")).Times(1));
  }
}

TEST(Arenas, TheFirstListedIsTheDefaultAndTheHigherRankChoosesTheMatchs) {
  TestMatch unlisted(GameMode::PVPOnline);
  EXPECT_EQ(unlisted.room->DefaultArena(), "");
  // The list settles the default and nothing else here: "peak" is chosen below without being in
  // it. Ranks are clamped, so 9 counts as the highest and -1 as the lowest.
  const GameRoom listed(GameMode::PVPOnline, TestData(), {"dock", "yard"}, unlisted.clock);
  EXPECT_EQ(listed.DefaultArena(), "dock");

  const std::tuple<int, int, const char*> cases[] = {
      {0, 1, "peak"}, {1, 0, "peak"}, {-1, -1, "yard"}, {0, 9, "peak"}};
  for (const auto& [rank1, rank2, arena] : cases) {
    EXPECT_EQ(listed.GetSelectedArena(rank1, rank2), arena) << rank1 << " " << rank2;
  }
}

}  // namespace
}  // namespace tarvocore
