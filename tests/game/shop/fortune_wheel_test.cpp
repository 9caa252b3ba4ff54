/*
 * Tests the fortune wheel from the bottom up: first the calculations for laps, spin plan, boat
 * path, reward groups and countdown text, then whole visits through the screen against a real
 * server. A usual visit opens the screen, waits for its client to reach WaitSpin, pulls the lever,
 * follows the states to OpenBowl and the reward summary, and ends in Exit. The client takes the
 * winner from the spin order in the player's wheel data, so tests read or alter that order before
 * the pull. Outside the tutorial, a spin must first be granted on the server to be paid.
 */
#include "game/backend/player/fortune_wheel.h"

#include "base/system_clock.h"
#include "core/data/character_database.h"
#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/battle/rewards/rewards_summary_screen.h"
#include "game/shell/network/time_manager.h"
#include "game/shop/wheel/fortune_wheel_boat.h"
#include "game/shop/wheel/fortune_wheel_screen.h"
#include "game/shop/wheel/path_controller.h"
#include "game/tutorial/tutorial_manager.h"
#include "server/accounts/player.h"
#include "server/backend.h"
#include "server/battle/ranked_result.h"
#include "support/backend_test.h"
#include "support/local_packages.h"
#include "support/screen_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using State = FortuneWheelClient::State;
using tarvocore::Reward;

TEST(FortuneWheelSpin, ALongerPullEarnsFewerLaps) {
  // With 6 laps at most and steps of 0.1 s, a pull of up to 0.1 s keeps all six and each further
  // step costs one: 0.3 s gives 6 - 2 = 4. One lap remains however long the pull.
  const std::pair<float, int> cases[] = {{0.05f, 6}, {0.1f, 6}, {0.2f, 5}, {0.3f, 4},
                                         {0.4f, 3},  {0.5f, 2}, {0.7f, 1}, {3, 1}};
  for (const auto& [seconds, laps] : cases) {
    SCOPED_TRACE(seconds);
    EXPECT_EQ(FortuneWheelClient::SpinCountFor(seconds, 6, 0.1f), laps);
  }
}

TEST(FortuneWheelSpin, TheTargetBoatCoversItsLapsAndStopsAtTheHotSpot) {
  const FortuneWheelClient client;
  // 0.68 lies just before the hot spot at about 0.682, so one lap would travel 1.002, under the
  // lower bound of 1.18; the plan has to go round once more, to 2.002. The start of 2.9 has whole
  // laps behind it, which must not matter.
  for (const float position : {0.1f, 0.5f, 0.68f, 2.9f}) {
    for (const int laps : {1, 3, 6}) {
      const auto plan = client.PlanSpin(position, laps, 0.05f);
      // Speeding up from idle over 2 s, 0.75 s at the top speed, and slowing to a stop over 2.25 s.
      const float travelled = 2 * (0.05f + plan.Speed) / 2 + plan.Speed * 0.75f + plan.Speed * 2.25f / 2;
      // The sum comes to 0.05 + 2.875 times the top speed, so the distance to cover fixes that
      // speed.
      EXPECT_NEAR(travelled, plan.Distance, 1e-4);
      const float stop = position + travelled;
      EXPECT_NEAR(stop - std::floor(stop), FortuneWheelClient::HotSpot, 1e-4);
      EXPECT_GE(plan.Distance, laps + 0.18f);
      EXPECT_LE(plan.Distance, laps + 1.19f);
    }
  }
  // 0.05 + 2.875 times 0.533 is about 1.582, which carries the boat from 0.1 to 1.682: one lap and
  // the way to the hot spot.
  EXPECT_NEAR(client.PlanSpin(0.1f, 1, 0.05f).Speed, 0.533f, 0.001f);
}

TEST(FortuneWheelPath, HoldsTheFixedPointsAndSpacing) {
  const auto& points = FortuneWheelPathPoints();
  ASSERT_EQ(points.size(), 300u);
  EXPECT_NEAR(points[0].x, -3.4327f, 1e-4);
  EXPECT_NEAR(points[149].x, 1.7507f, 1e-4);
  EXPECT_NEAR(points[204].z, 10.6291f, 1e-4);
  EXPECT_NEAR(points[299].x, -3.4867f, 1e-4);
  // Even gaps matter because a position is turned into an index along the points: across a wide
  // gap a boat would move faster at the same speed.
  for (std::size_t i = 1; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const float gap = glm::distance(points[i - 1], points[i]);
    EXPECT_GT(gap, 0.03f);
    EXPECT_LT(gap, 0.07f);
    EXPECT_FLOAT_EQ(points[i].y, 0.7129007f);
  }
  // These points form the round end of the track, on a circle of radius 1.45. Point 149 at x =
  // 1.7507 is close to its outermost place, 0.2945 + 1.45.
  for (int i = 107; i <= 193; ++i) {
    EXPECT_NEAR(glm::distance(Vec2(points[i].x, points[i].z), Vec2(0.2945f, 9.2685f)), 1.45f, 0.01f) << i;
  }
}

TEST(FortuneWheelPath, PlacesByTheFractionAndFacesOutward) {
  const auto& points = FortuneWheelPathPoints();
  const auto at = [&](float position) { return PathController::Place(points, position, 0).value(); };
  // Whole laps drop out: 2.25 and 0.25 are the same place, and 1 is the start again rather than
  // the last point.
  EXPECT_NEAR(glm::distance(at(2.25f).Position, at(0.25f).Position), 0, 1e-4);
  EXPECT_NEAR(glm::distance(at(1.0f).Position, points[0]), 0, 1e-4);
  // The near side runs towards +x, so its outside is -z; the far side's is +z.
  EXPECT_LT(at(0.1f).Forward.z, -0.99f);
  EXPECT_GT(at(0.8f).Forward.z, 0.99f);
  // 300 points make 299 segments, so 149 / 299 falls on point 149, where the round end faces +x.
  EXPECT_GT(at(149.0f / 299).Forward.x, 0.99f);
  // About 0.682 times 299 is 204, so this place agrees with point 204 of the path.
  const Vec3 hotSpot = at(FortuneWheelClient::HotSpot).Position;
  EXPECT_NEAR(hotSpot.x, 0.4993f, 0.002f);
  EXPECT_NEAR(hotSpot.z, 10.629f, 0.002f);
  // The last segment's heading alone, with nothing after it to blend in.
  const Vec3 last = Normalized(glm::cross(AXIS_UP, Normalized(points[299] - points[298])));
  EXPECT_NEAR(glm::distance(at(298.5f / 299).Forward, last), 0, 1e-4);
  // One point makes no segment, so there is no direction to face and no placement.
  EXPECT_FALSE(PathController::Place({points[0]}, 0.5f, 0));
}

TEST(FortuneWheelBoatRewards, GroupOneOfEachKindKeepingTheRarest) {
  // "vekt_01" is a character of the title data, so it shows as one, with the fighter fragments.
  const auto& characters = RealBattleData()->CharacterDB;
  const auto ids = [](const std::vector<Reward>& rewards) {
    std::vector<std::string> found;
    for (const Reward& reward : rewards)
      found.push_back(reward.RewardId + "/" + reward.Rarity);
    return found;
  };
  // GD comes twice and ends up Epic, but keeps its first place in the row. BF and vekt_01 fall
  // into one group, where Legendary beats Rare, and the later Common GM does not displace the Rare
  // one.
  EXPECT_EQ(ids(FortuneWheelBoat::GroupRewards({{"GD", 10, "Common"},
                                                {"GM", 1, "Rare"},
                                                {"TK", 1, "Common"},
                                                {"GD", 50, "Epic"},
                                                {"BF", 2, "Rare"},
                                                {"vekt_01", 5, "Legendary"},
                                                {"GM", 3, "Common"}},
                                               characters)),
            (std::vector<std::string>{"GD/Epic", "GM/Rare", "TK/Common", "vekt_01/Legendary"}));
  // Two different skin ids still make one group, while x_col is kept apart from them.
  EXPECT_EQ(ids(FortuneWheelBoat::GroupRewards(
                {{"skin_a", 1, "Epic"}, {"skin_b", 1, "Rare"}, {"x_col", 2, "Rare"}}, characters)),
            (std::vector<std::string>{"skin_a/Epic", "x_col/Rare"}));
  EXPECT_EQ(FortuneWheelBoat::GetSearchId("BF", characters), "CH");
  // The suffix counts before the character's name: with _col the id is grouped under COL, not with
  // the fighters.
  EXPECT_EQ(FortuneWheelBoat::GetSearchId("vekt_01_col", characters), "COL");
}

TEST(FortuneWheelCountdown, ShowsTheDaysHoursAndClampsAPastRefill) {
  using namespace std::chrono;
  EXPECT_EQ(FortuneWheelScreen::CountdownText(hours(1) + minutes(5) + seconds(9)), "01:05:09");
  // 26 hours are 1 day and 2 hours, and the day is left out.
  EXPECT_EQ(FortuneWheelScreen::CountdownText(hours(26)), "02:00:00");
  EXPECT_EQ(FortuneWheelScreen::CountdownText(-minutes(3)), "00:00:00");
}

/// The wheel screen of a logged-in player, against a real server.
class FortuneWheelScreenTest : public BackendTest {
 protected:
  // The options reach the server before anyone logs in, so title data given by a derived class is
  // in place from the start. The TutorialManager is added at the end of this constructor, and a
  // derived constructor can therefore use its instance.
  explicit FortuneWheelScreenTest(TestServerOptions options = {})
      : BackendTest({.Content = true}, std::move(options)) {
    UseLocalPackages(*this);
    LogIn();
    LoadPlayer();
    ScreenTest::StartScreenSystem();
    Node::Create("Tutorials").Add<TutorialManager>();
  }

  /// As a won ranked match does.
  void GrantSpins(int spins) {
    // Opens a second backend on the running server's own files and database and writes the count
    // into the player's internal data, so no battle has to be fought. The clock offset gives it
    // the server's time, which may differ from the system's. A player must be logged in, as the
    // session supplies the id.
    const SystemClock clock;
    Backend backend({.DataDirectory = server.DataDirectory(),
                     .Database = server.Database().Address(),
                     .TitleDataDirectory = server.TitleDataDirectory(),
                     .ClockOffset = server.Now() - clock.UtcNow()},
                    clock);
    backend.Storage.Write([&](Sql& sql) {
      Player(sql, Session().PlayFabId, clock.UtcNow())
          .Save(DataScope::Internal, EARNED_WHEEL_SPINS_KEY, spins);
    });
  }

  FortuneWheelScreen& OpenWheel() {
    Ui().ShowScreen(ScreenNames::FortuneWheel);
    return WaitForScreen<FortuneWheelScreen>(ScreenNames::FortuneWheel);
  }

  FortuneWheelClient& Client(FortuneWheelScreen& screen) {
    // The client comes with the wheel scene, which can be ready later than the screen, so the
    // reference may be empty for a while.
    WaitUntil([&] { return screen.FortuneWheelClientRef.Get() != nullptr; }, "the wheel scene");
    return *screen.FortuneWheelClientRef;
  }

  void PullLever() {
    // The drag overshoots the end mark by 40 pixels, so the lever surely reaches the end of its
    // track.
    const Vec2 start = PositionOf(*FindNode("SpinRangeStart"));
    const Vec2 end = PositionOf(*FindNode("SpinRangeEnd"));
    Drag(start, end + Vec2(40, 0), 0.12);
  }

  static UIManager& Ui() { return *UIManager::instance(); }
  std::string TextOf(std::string_view name) { return WaitForNode(name).Get<Label>()->Text(); }
  template <class T>
  T& WaitForScreen(ScreenNames name) {
    // The screen is looked up afresh in each check, as it may not exist yet. T has to match the
    // screen's real type, for the result of the cast is dereferenced.
    WaitUntil([&] { return Ui().GetScreen(name) && Ui().GetScreen(name)->IsInteractable(); }, "the screen");
    return *dynamic_cast<T*>(Ui().GetScreen(name));
  }
};

TEST_F(FortuneWheelScreenTest, APullSpinsTheBoatThatTheServerChoseAndPaysItsRewards) {
  GrantSpins(1);
  FortuneWheelScreen& screen = OpenWheel();
  FortuneWheelClient& client = Client(screen);
  std::vector<State> states;
  screen.onFortuneWheelStateChanged.Subscribe(&screen, [&](State state) { states.push_back(state); });
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  RunSeconds(1.5);
  Screenshot("fortune_wheel_ready");
  const auto& wheel = UserData().FortuneWheel();
  // Read before the pull, while SpinIndex still points to the coming spin. The dice hold box
  // numbers, and the slots are copied because the context is gone when the visit ends.
  const int winner = wheel.fortuneWheelContext->SpinDice.at(wheel.SpinIndex);
  const auto shown = wheel.fortuneWheelContext->Boxes.at(winner).Slots;
  const int gold = UserData().SoftCurrency();

  PullLever();
  WaitUntil([&] { return client.CurrentState() == State::Spin; }, "the spin");
  RunSeconds(2);
  Screenshot("fortune_wheel_spinning");
  WaitUntil([&] { return client.CurrentState() == State::OpenBowl; }, "the bowl", 30);
  EXPECT_EQ(client.CurrentHotSpotBoat, winner);
  const auto& boat = client.Boats().at(winner);
  const float stop = boat.Controller->PathPosition;
  // The boat moves frame by frame, so it may miss the planned point by more than the plan's own
  // 0.0001.
  EXPECT_NEAR(stop - std::floor(stop), FortuneWheelClient::HotSpot, 0.02);

  WaitUntil([&] { return Ui().GetScreen(ScreenNames::RewardSummary) != nullptr; }, "the rewards");
  RunSeconds(1.5);
  Screenshot("fortune_wheel_rewards");
  int goldWon = 0;
  for (const Reward& reward : shown) {
    if (reward.RewardId == "GD") goldWon += reward.Amount;
  }
  WaitUntil([&] { return UserData().SoftCurrency() == gold + goldWon; }, "the gold on screen");
  // Fetching the player again checks that the server holds the same amount as the client has just
  // shown.
  UserData().UpdatePlayerInfo();
  WaitForBackend();
  EXPECT_EQ(UserData().SoftCurrency(), gold + goldWon);
  EXPECT_THAT(states, testing::ElementsAre(State::Spin, State::WaitOpenBowl, State::OpenBowl));

  Tap("TapSurface");
  WaitUntil([&] { return client.CurrentState() == State::Exit; }, "the end of the visit", 30);
  EXPECT_FALSE(wheel.fortuneWheelContext);
}

TEST_F(FortuneWheelScreenTest, APullWithoutAWonMatchEndsInAMessageAndTheWayOut) {
  FortuneWheelScreen& screen = OpenWheel();
  FortuneWheelClient& client = Client(screen);
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  PullLever();
  WaitForNode("popup_generic_message");
  RunSeconds(0.5);
  Screenshot("fortune_wheel_failed");
  TakeErrors();
  EXPECT_TRUE(client.HasFailed());
}

TEST_F(FortuneWheelScreenTest, AShortPullOrALockedLeverSpinsNothing) {
  GrantSpins(1);
  FortuneWheelClient& client = Client(OpenWheel());
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  const Node& lever = *FindNode("SpinButton");
  const Vec2 start = PositionOf(*FindNode("SpinRangeStart"));
  const Vec2 end = PositionOf(*FindNode("SpinRangeEnd"));
  // Six tenths of the track is too short to count, and the lever goes back to its start.
  Drag(start, start + (end - start) * 0.6f, 0.2);
  RunSeconds(0.5);
  EXPECT_EQ(client.CurrentState(), State::WaitSpin);
  EXPECT_NEAR(glm::distance(PositionOf(lever), start), 0, 1);

  client.allowSpin = false;
  PullLever();
  RunSeconds(0.5);
  EXPECT_EQ(client.CurrentState(), State::WaitSpin);
  client.allowSpin = true;
  // Beyond the track's end the lever stays at the end, and the pull counts.
  TouchDown(start);
  RunSeconds(0.05);
  TouchMove(end + Vec2(200, 0));
  RunSeconds(0.05);
  EXPECT_NEAR(glm::distance(PositionOf(lever), end), 0, 1);
  TouchUp(end + Vec2(200, 0));
  WaitUntil([&] { return client.CurrentState() == State::Spin; }, "the spin");
}

TEST_F(FortuneWheelScreenTest, SpeaksSpanish) {
  Localization::SetLanguage("es");
  FortuneWheelClient& client = Client(OpenWheel());
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  Tap("InfoButton");
  RunSeconds(0.5);
  Screenshot("fortune_wheel_es");
  EXPECT_THAT(TextOf("RefreshInfoBox/Text"), testing::StartsWith("Esperan 6 barcas."));
}

TEST_F(FortuneWheelScreenTest, AnOrderThatNamesNoBoatIsAFailureWithAMessage) {
  GrantSpins(1);
  FortuneWheelClient& client = Client(OpenWheel());
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  // The wheel has 6 boats, so 99 names none. The client finds this out before it starts the spin
  // or calls the server, which is why its state stays WaitSpin.
  UserData().FortuneWheel().fortuneWheelContext->SpinDice.front() = 99;
  PullLever();
  WaitForNode("popup_generic_message");
  EXPECT_TRUE(client.HasFailed());
  EXPECT_EQ(client.CurrentState(), State::WaitSpin);
  Tap("AcceptButton");
  WaitUntil([&] { return client.CurrentState() == State::Exit; }, "the way out");
  // Nothing was asked of the server, so the won spin is still there.
  FortuneWheelClient& again = Client(OpenWheel());
  WaitUntil([&] { return again.CurrentState() == State::WaitSpin; }, "the boats to idle");
  PullLever();
  WaitUntil([&] { return Ui().GetScreen(ScreenNames::RewardSummary) != nullptr; }, "the rewards", 30);
}

TEST_F(FortuneWheelScreenTest, AVisitThatATutorialHoldsOnToStopsItsCountdown) {
  FortuneWheelScreen& screen = OpenWheel();
  FortuneWheelClient& client = Client(screen);
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  Tap("InfoButton");
  RunSeconds(0.5);
  Screenshot("fortune_wheel_info_box");
  EXPECT_THAT(TextOf("RefreshInfoBox/Text"), testing::StartsWith("6 boats are waiting."));
  Tap("BoatsButton");
  WaitUntil([&] { return Ui().IsShowing(ScreenNames::FortuneWheelBoatInfo); }, "what the boats carry");
  RunSeconds(0.6);
  Screenshot("fortune_wheel_boat_info");
  EXPECT_EQ(TextOf("Common/Contents/Coins/Amount"), "40 - 80");
  // The epic boat's character is whichever the player's rank offers: no name, and no bare placeholder.
  EXPECT_EQ(TextOf("Epic/Contents/Character/Guaranteed"), "");
  PressKey(Key::Escape);
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin && screen.IsInteractable(); },
            "the wheel again");
  bool handedOver = false;
  // With this callback set, the exit button hands over to it and the screen stays up, so its timer
  // can still be read.
  screen.onLeavingScreen = [&] { handedOver = true; };
  Tap("exitButton");
  WaitUntil([&] { return handedOver; }, "the tutorial's turn");
  const Label& timer = *screen.GetNode().Find("TopContainer/Timer/Time")->Get<Label>();
  // A copy of the text, since the label itself is live: a countdown still running would change it
  // within the 2 seconds.
  const std::string shown = timer.Text();
  RunSeconds(2);
  EXPECT_EQ(timer.Text(), shown);
  EXPECT_FALSE(UserData().FortuneWheel().fortuneWheelContext);
}

TEST_F(FortuneWheelScreenTest, ASpinThatMeetsAServerDownIsSentAgainAndPaysOnce) {
  GrantSpins(1);
  FortuneWheelClient& client = Client(OpenWheel());
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  const auto& wheel = UserData().FortuneWheel();
  const auto held = wheel.fortuneWheelContext->Boxes.at(wheel.fortuneWheelContext->SpinDice.at(0)).Slots;
  const int gold = UserData().SoftCurrency();

  // The server goes down before the pull, yet the boat spins and the bowl opens, because the
  // winner is already known from the local order. It is the payment that has to wait.
  server.Kill();
  PullLever();
  WaitUntil([&] { return client.CurrentState() == State::OpenBowl; }, "the bowl", 30);
  WaitForNode("disconnection_popup");
  // A long wait without the server must neither fail the visit nor hand out rewards: givenRewards
  // stays empty until an answer comes.
  RunSeconds(30);
  Screenshot("fortune_wheel_offline");
  EXPECT_FALSE(wheel.givenRewards);
  EXPECT_FALSE(client.HasFailed());
  server.Start();
  Tap("RetryButton");
  WaitUntil([&] { return Ui().GetScreen(ScreenNames::RewardSummary) != nullptr; }, "the rewards", 30);
  TakeErrors();  // The outage is logged.
  int goldHeld = 0;
  for (const Reward& reward : held) {
    if (reward.RewardId == "GD") goldHeld += reward.Amount;
  }
  UserData().UpdatePlayerInfo();
  WaitForBackend();
  EXPECT_EQ(UserData().SoftCurrency(), gold + goldHeld);
  EXPECT_EQ(wheel.givenRewards->size(), held.size());
}

class TutorialFortuneWheelScreenTest : public FortuneWheelScreenTest {
 protected:
  // A single step that waits 600 seconds keeps the tutorial running through the test. It goes to
  // the server as title data through the base constructor, which has also created the
  // TutorialManager by the time it is started here.
  TutorialFortuneWheelScreenTest()
      : FortuneWheelScreenTest({.TitleData = {{"Tutorial 2.0", R"([{"Id": "a", "Action": "WaitForSeconds",
                                                                    "Value": 600}])"}}}) {
    TutorialManager::instance()->Initialize();
    TutorialManager::instance()->StartTutorial(false);
  }
};

TEST_F(TutorialFortuneWheelScreenTest, ATutorialWheelPaysOnceThoughItIsShownAgain) {
  ASSERT_TRUE(TutorialManager::instance()->IsRunningTutorial());
  const int gold = UserData().SoftCurrency();
  for (const bool isFirst : {true, false}) {
    SCOPED_TRACE(isFirst ? "the first visit" : "the second visit");
    TutorialManager::instance()->SetNextFortuneWheel("tutorial_wheel");
    FortuneWheelClient& client = Client(OpenWheel());
    WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
    ASSERT_EQ(UserData().FortuneWheel().fortuneWheelContext->Boxes.size(), 4u);
    // The same wheel plays out in full on both visits, but the first one alone applies its
    // rewards, so the player has gold + 200 after each.
    EXPECT_EQ(UserData().FortuneWheel().ShouldApplyRewards(), isFirst);
    // A tutorial's wheel has no refill to wait for: its boats are ready, with no countdown at zero. A
    // countdown that lasted a second would be a refill.
    WaitForNode("TopContainer/Timer/Ready", 1);
    EXPECT_FALSE(FindNode("TopContainer/Timer/Time"));
    if (isFirst) Screenshot("fortune_wheel_tutorial_ready");
    PullLever();
    WaitUntil([&] { return Ui().GetScreen(ScreenNames::RewardSummary) != nullptr; }, "the rewards", 30);
    RunSeconds(1.5);
    Tap("TapSurface");
    WaitUntil([&] { return client.CurrentState() == State::Exit; }, "the end of the visit", 30);
    // The winning boat of the tutorial wheel holds 200 gold.
    EXPECT_EQ(UserData().SoftCurrency(), gold + 200);
  }
  UserData().UpdatePlayerInfo();
  WaitForBackend();
  EXPECT_EQ(UserData().SoftCurrency(), gold + 200);
}

class OneBoatFortuneWheelScreenTest : public FortuneWheelScreenTest {
 protected:
  // With a single boat, one spin empties the wheel.
  OneBoatFortuneWheelScreenTest()
      : FortuneWheelScreenTest({.TitleData = {{"server/FortuneWheel", R"({"Boats": ["Epic"]})"}}}) {}

  /// Wins the wheel's one boat, and comes back to find it won.
  FortuneWheelClient& OpenEmptyWheel() {
    // One of the two spins is used up here and the other stays, so the wheel found closed on
    // return lacks boats, not spins.
    GrantSpins(2);
    FortuneWheelClient* client = &Client(OpenWheel());
    WaitUntil([&] { return client->CurrentState() == State::WaitSpin; }, "the boats to idle");
    PullLever();
    WaitUntil([&] { return Ui().GetScreen(ScreenNames::RewardSummary) != nullptr; }, "the rewards", 30);
    RunSeconds(1.5);
    Tap("TapSurface");
    WaitUntil([&] { return client->CurrentState() == State::Exit; }, "the end of the visit", 30);
    return Client(OpenWheel());
  }
};

TEST_F(OneBoatFortuneWheelScreenTest, AnEmptyWheelShutsItsDoorAndARefreshBringsNewBoats) {
  FortuneWheelClient* client = &OpenEmptyWheel();
  WaitUntil([&] { return client->CurrentState() == State::WaitRefresh; }, "the closed wheel");
  RunSeconds(3);
  Screenshot("fortune_wheel_closed");
  EXPECT_TRUE(FindNode("ClosedContainer"));
  EXPECT_FALSE(FindNode("SpinButton"));
  const int gems = UserData().HardCurrency();
  Tap("ClosedRefreshButton");
  WaitForNode("popup_generic_message");
  RunSeconds(0.6);
  Screenshot("fortune_wheel_refresh_question");
  Tap("AcceptButton");
  WaitUntil([&] { return client->CurrentState() == State::Refresh; }, "the refresh");
  WaitUntil([&] { return client->CurrentState() == State::WaitSpin; }, "the new boats", 30);
  RunSeconds(1.2);
  Screenshot("fortune_wheel_refreshed");
  // The refresh costs 20 gems, and the new wheel starts at spin 0 with its one boat.
  EXPECT_EQ(UserData().HardCurrency(), gems - 20);
  EXPECT_EQ(UserData().FortuneWheel().SpinIndex, 0);
  EXPECT_EQ(client->Boats().size(), 1u);
}

TEST_F(OneBoatFortuneWheelScreenTest, AClosedWheelRefillsItselfWhenItsTimeComes) {
  FortuneWheelClient& client = OpenEmptyWheel();
  WaitUntil([&] { return client.CurrentState() == State::WaitRefresh; }, "the closed wheel");
  const int gems = UserData().HardCurrency();
  // The server's clock alone is moved, so the client has to work out its offset again; until then
  // its countdown would still be hours from the end.
  server.AdvanceClock(std::chrono::hours(8));
  TimeManager::instance()->CalculateClientTimeOffset();
  WaitUntil([&] { return client.CurrentState() == State::Refresh; }, "the refill");
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the new boats", 30);
  RunSeconds(1.2);
  Screenshot("fortune_wheel_refilled");
  // A refill by time is free, unlike the refresh bought with gems.
  EXPECT_EQ(UserData().HardCurrency(), gems);
  EXPECT_EQ(UserData().FortuneWheel().SpinIndex, 0);
  EXPECT_EQ(client.Boats().size(), 1u);
  // The new wheel counts down to its own refill.
  EXPECT_THAT(TextOf("TopContainer/Timer/Time"), testing::StartsWith("07:59:"));
  EXPECT_FALSE(FindNode("TopContainer/Timer/Ready"));
}

TEST_F(OneBoatFortuneWheelScreenTest, TwoClosedAnswersInARowHideTheWheelAndAnOpenOneShowsItAgain) {
  GrantSpins(1);
  FortuneWheel& wheel = UserData().FortuneWheel();
  std::vector<bool> open;
  // Records one answer per question, with a missing status counted as closed, and waits so that
  // the answer is in before the next step.
  const auto ask = [&] {
    wheel.IsOpen([&](const std::optional<FortuneWheel::Status>& status) {
      open.push_back(status && status->IsOpen());
    });
    WaitForBackend();
  };
  ask();
  EXPECT_TRUE(wheel.ShowFortuneWheel());
  // The wheel is built before its spin is consumed, each with a wait for the server. Winning the
  // one boat leaves nothing on the wheel, so the next answers are closed.
  wheel.Build();
  WaitForBackend();
  wheel.ConsumeSpin();
  WaitForBackend();
  ASSERT_TRUE(wheel.givenRewards);
  ask();
  EXPECT_TRUE(wheel.ShowFortuneWheel()) << "one closed answer is not enough";
  ask();
  EXPECT_FALSE(wheel.ShowFortuneWheel());

  bool bought = false;
  wheel.PurchaseRefresh([&](bool success, const std::string&) { bought = success; });
  WaitForBackend();
  ASSERT_TRUE(bought);
  // One open answer is enough to bring the wheel back, whereas hiding it took two closed ones in a
  // row.
  ask();
  EXPECT_TRUE(wheel.ShowFortuneWheel());
  EXPECT_EQ(open, (std::vector<bool>{true, false, false, true}));
}

class PoorFortuneWheelScreenTest : public FortuneWheelScreenTest {
 protected:
  // A price of 5000 gems is more than this player owns, so the purchase is refused.
  PoorFortuneWheelScreenTest()
      : FortuneWheelScreenTest({.TitleData = {{"server/FortuneWheel", R"({"RefreshCost": 5000})"}}}) {}
};

TEST_F(PoorFortuneWheelScreenTest, ARefreshWithoutTheGemsIsRefusedWithAMessage) {
  FortuneWheelScreen& screen = OpenWheel();
  FortuneWheelClient& client = Client(screen);
  WaitUntil([&] { return client.CurrentState() == State::WaitSpin; }, "the boats to idle");
  const int gems = UserData().HardCurrency();
  Tap("RefreshButton");
  WaitForNode("popup_generic_message");
  Tap("AcceptButton");
  WaitUntil([&] { return FindNode("popup_generic_message") && client.CurrentState() == State::WaitSpin; },
            "the refusal");
  RunSeconds(0.6);
  Screenshot("fortune_wheel_not_enough_gems");
  EXPECT_EQ(UserData().HardCurrency(), gems);
}

}  // namespace
}  // namespace tarvo
