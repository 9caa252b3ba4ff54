/*
 * Tests online play against a real match server: ranked matches, friend matches, and the search
 * with its cancellations and failures. The opponent is either a second game in its own process,
 * which reports over its output, or a bare client that a test steers message by message and can
 * stop at any point. Most tests boot to home, start a search, bring about one event, and end in
 * ExpectBackAt, which checks that no trace of the search is left. Results are read both from the
 * screens and from the server, since the two have to agree.
 */
#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/strings.h"
#include "core/rules/friend_ticket.h"
#include "engine/localization/localization.h"
#include "game/app/boot/game_manager.h"
#include "game/backend/game_data.h"
#include "game/backend/player/fortune_wheel.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/link/network_manager.h"
#include "game/shop/wheel/fortune_wheel_screen.h"
#include "game/social/friends/friends_list_cell.h"
#include "game/social/leaderboards/leaderboard_popup.h"
#include "game/social/matchmaking/connection_screen.h"
#include "game/social/matchmaking/matchmaking_controller.h"
#include "support/api_client.h"
#include "support/battle_client.h"
#include "support/game_test.h"
#include "support/online_play.h"
#include "support/reported_events.h"

namespace tarvo {
namespace {

using tarvocore::Packet;
using enum tarvocore::MessageCode;
using Link = std::shared_ptr<BattleClient>;

constexpr double RIVAL_PATIENCE_SECONDS = 120;

class OnlineJourney : public GameTest {
 protected:
  /// With little health, since an online match is played at real speed.
  explicit OnlineJourney(TestServerOptions options = {.TitleData = {{"GameplayConstants",
                                                                     R"({"HealthModifierByRank": [0.1]})"}}})
      : GameTest(std::move(options)) {}

  /// Starts the second game, and returns its player's id once that is logged in.
  std::string StartRivalGame() {
    // The second game prints its player's id as its first line once it is logged in. If no line
    // comes in time, value() throws and the test fails here and not at some later wait.
    rivalGame.emplace(ProgramDirectory() / "rival-game",
                      std::vector<std::string>{server.Url(), rivalProfile.Path()});
    return rivalGame->ReadLine(RIVAL_PATIENCE_SECONDS).value();
  }

  /// A new player whose friendship the game's player has accepted.
  ApiClient Friend(const std::string& name) {
    // The device id is made from the name, so a second call with the same name logs in to the same
    // account. The set then keeps the friendship from being asked for and accepted twice, as
    // happens when a test calls MeetBareFriend two times.
    ApiClient player(server.Port());
    player.LogIn("device-of-" + name);
    player.Call("UpdateDisplayName", Json::Object({{"DisplayName", name}}));
    if (friends.insert(player.Id).second) {
      player.Run("requestFriend", Json::Object({{"FriendPlayFabId", OwnId()}}));
      PlayFabManager::instance()->AcceptFriendRequest(player.Id, {});
      WaitForBackend();
    }
    return player;
  }

  /// A friend with no game behind them, who can stop at any step. They wait in the room that the game is
  /// then sent to.
  Link MeetBareFriend() {
    // The order matters: Ben gets a port and a ticket from matchmaking, connects and authorizes
    // with them, and asks for the room that belongs to the pair of ids. Only then is the game sent
    // there, so it finds him waiting and the battle can begin to load.
    ApiClient ben = Friend("Ben");
    const auto offer = Matchmake(ben, "friendly");
    const Link link = BattleClient::Connect(network, offer.ServerPort);
    link->Authorize(offer.Ticket);
    link->Say(BattleInfoRequest, tarvocore::GetFriendMatchRoomTicket(OwnId(), ben.Id));
    MatchmakingController::instance()->EnterFriendMatch(ben.Id, OwnId(), "Ben");
    WaitForNode("battle");
    return link;
  }

  /// Until the status line shows that text, by the end of its key.
  /// Until the screen says one of `statuses`.
  void WaitForStatus(std::initializer_list<std::string_view> statuses) {
    // The keys are translated at the time of the call, so a change of language before it is
    // respected. Several statuses can be given where a short one might pass between two looks at
    // the screen.
    std::vector<std::string> texts;
    for (const std::string_view status : statuses) {
      texts.push_back(
          UIManager::TranslateTerm(fmt::format("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_{}", status)));
    }
    WaitUntil([&] { return std::ranges::count(texts, Status()) > 0; },
              fmt::format("{}", fmt::join(texts, " or ")));
  }
  void WaitForStatus(std::string_view status) { WaitForStatus({status}); }
  std::string Status() { return TextOf("connection_screen/Status"); }
  static ConnectionScreen& Screen() {
    return *Ui().GetScreen<ConnectionScreen>(ScreenNames::ConnectionScreen);
  }
  static std::string OwnId() { return PlayFabManager::instance()->PlayFabId; }

  /// Points, wins and losses, as the server has them.
  std::array<int, 3> Stored(const std::string& playerId) {
    // Reads the profile through a third account, so the numbers come from the server and owe
    // nothing to what either game holds in memory. A player with one won match gives 30, 1, 0.
    ApiClient onlooker(server.Port());
    onlooker.LogIn("device-of-onlooker");
    const Json profile = onlooker.Run("getPlayerProfileData", Json::Object({{"playerId", playerId}}));
    const auto statistics = FromJson<std::vector<tarvocore::StatisticValue>>(profile.At("PlayerStatistics"));
    return {tarvocore::GetStatistic(statistics, "rank_rookie"), tarvocore::GetStatistic(statistics, "wins"),
            tarvocore::GetStatistic(statistics, "losses")};
  }

  /// Where the search began: the lobby, or for a friend's match, home.
  void ExpectBackAt(ScreenNames screen) {
    // The half second after the backend falls silent gives a late answer or a new connection time
    // to show itself. A search that was only hidden, and not ended, would be caught by the checks
    // after it.
    WaitUntilClosed(ScreenNames::ConnectionScreen);
    EXPECT_TRUE(WaitForScreen(screen).IsInteractable());
    WaitForBackend();
    RunSeconds(0.5);
    EXPECT_FALSE(NetworkManager::instance()->IsConnected());
    EXPECT_EQ(GameManager::instance()->MatchmakeState, GameManager::MatchmakingState::Inactive);
    EXPECT_FALSE(GameManager::instance()->IsDisconnectedFromBattleServer);
  }

  // Declared before the game that uses it: members are destroyed in reverse order, so the process
  // goes first and its profile directory after it.
  TemporaryDirectory rivalProfile;
  std::optional<ChildProcess> rivalGame;
  tarvocore::NetworkService network;
  std::set<std::string> friends;
};

TEST_F(OnlineJourney, TwoGamesMeetAndPlayARankedMatchToItsEnd) {
  BootToHome();
  // Both players are new and start with the same gold, so this one figure serves below for the
  // rival's reward too.
  const int gold = Player().SoftCurrency();
  const std::string rivalId = StartRivalGame();
  StartSearch(*this);
  WaitForScreen(ScreenNames::BattleVs);
  EXPECT_EQ(BattleManager::instance()->OpponentPlayFabId, rivalId);
  RunSeconds(2.4);
  Screenshot("online_versus");
  PlayUntilOpponentIsSeen(*this);
  Screenshot("online_battle");
  const MatchAsShown own = AwaitResult(*this);
  Screenshot("online_result");

  // The rival writes two lines: the word playing when its match runs, then its result as JSON.
  // They are read in that order, after this game's own result is in.
  ASSERT_EQ(rivalGame->ReadLine(RIVAL_PATIENCE_SECONDS), "playing");
  const auto theirs =
      FromJson<MatchAsShown>(Json::Parse(rivalGame->ReadLine(RIVAL_PATIENCE_SECONDS).value()));
  EXPECT_EQ(rivalGame->Wait(), 0);
  EXPECT_NE(own.Won, theirs.Won);
  // Each side's screen is compared with fixed rewards and with the server. The winner shows 30
  // points and 60 more gold and is stored as 30, 1, 0; the loser shows 0 points and 15 more gold
  // and is stored as 0, 0, 1.
  for (const auto& [id, shown] : {std::pair(OwnId(), own), std::pair(rivalId, theirs)}) {
    EXPECT_EQ(shown.Points, shown.Won ? 30 : 0);
    EXPECT_EQ(shown.Gold, gold + (shown.Won ? 60 : 15));
    EXPECT_EQ(Stored(id), (std::array{shown.Points, shown.Won ? 1 : 0, shown.Won ? 0 : 1}));
  }

  // Boots again so that points and gold come from the server and not from what the match left in
  // memory.
  BootToHome();
  EXPECT_EQ(Player().Points, own.Points);
  EXPECT_EQ(Player().SoftCurrency(), own.Gold);

  Tap("MultiPlayerLaunchButton");
  auto& lobby = WaitForScreen(ScreenNames::Multiplayer);
  WaitUntil([&] { return lobby.IsInteractable(); }, "the lobby");
  EXPECT_EQ(TextOf("multiplayer/RankCard/Points"), std::to_string(own.Points));
  Tap("multiplayer/RankCard");
  auto& board = dynamic_cast<LeaderboardPopup&>(WaitForScreen(ScreenNames::Leaderboard));
  // The popup can take input before its rows are complete, so both conditions are needed before
  // the rows are read.
  WaitUntil([&] { return board.IsInteractable() && !board.IsFilling(); }, "the rank's leaderboard");
  std::vector<std::string> shownIds;
  for (const FriendsListCell* row : board.Rows())
    shownIds.push_back(row->PlayFabId());
  EXPECT_THAT(shownIds, testing::Contains(own.Won ? OwnId() : rivalId)) << "the winner";
}

TEST_F(OnlineJourney, AGameThatIsKilledInPlayLoses) {
  BootToHome();
  const std::string rivalId = StartRivalGame();
  StartSearch(*this);
  PlayUntilOpponentIsSeen(*this);
  // The process ends without a word to the server, which has to notice the loss of the link by
  // itself and award the match.
  rivalGame->Kill();

  const MatchAsShown shown = AwaitResult(*this);
  Screenshot("online_victory");
  EXPECT_TRUE(shown.Won);
  EXPECT_EQ(shown.Points, 30);
  EXPECT_EQ(Stored(OwnId()), (std::array{30, 1, 0}));
  EXPECT_EQ(Stored(rivalId), (std::array{0, 0, 1}));
  Tap("ContinueButton");
  WaitForScreen(ScreenNames::FortuneWheel);
  // Leaves without pulling the lever, so the spin that was won stays unused for the second half of
  // the test.
  Tap("exitButton");
  ExpectBackAt(ScreenNames::Multiplayer);

  // The spin that was left unused waits on the server: the lobby says so, and leads to it.
  WaitForNode("Wheel/State/Open");
  EXPECT_EQ(TextOf("Wheel/State/Open"), "Open");
  Screenshot("lobby_wheel_spin_won");
  Tap("Wheel/Bowl");
  WaitForScreen(ScreenNames::FortuneWheel);
}

TEST_F(OnlineJourney, TheWinnerSpinsThePrizeWheelAndKeepsWhatTheChosenBoatHeld) {
  BootToHome();
  StartRivalGame();
  StartSearch(*this);
  PlayUntilOpponentIsSeen(*this);
  rivalGame->Kill();
  ASSERT_TRUE(AwaitResult(*this).Won);
  Tap("ContinueButton");

  auto& screen = dynamic_cast<FortuneWheelScreen&>(WaitForScreen(ScreenNames::FortuneWheel));
  WaitUntil(
      [&] {
        return screen.FortuneWheelClientRef &&
               screen.FortuneWheelClientRef->CurrentState() == FortuneWheelClient::State::WaitSpin;
      },
      "the boats");
  RunSeconds(1.5);
  Screenshot("journey_wheel");
  const FortuneWheel& wheel = Player().FortuneWheel();
  // The result is settled before the lever is pulled: SpinDice holds the boat for each spin, and
  // SpinIndex says which spin is next. It is read now because the pull may move the index on.
  const int winner = wheel.fortuneWheelContext->SpinDice.at(wheel.SpinIndex);
  int goldHeld = 0;
  // A boat can hold gold in several slots, so the amounts are added up; with slots of 50 gold, an
  // item and 20 gold, 70 is expected. Other rewards do not touch this sum.
  for (const auto& reward : wheel.fortuneWheelContext->Boxes.at(winner).Slots) {
    if (reward.RewardId == tarvocore::SoftCurrencyPlayFabKey) goldHeld += reward.Amount;
  }
  const int gold = Player().SoftCurrency();
  Drag(PositionOf(*FindNode("SpinRangeStart")), PositionOf(*FindNode("SpinRangeEnd")) + Vec2(40, 0), 0.15);
  WaitUntil([&] { return Ui().IsShowing(ScreenNames::RewardSummary); }, "the rewards", 60);
  // The boat that stops at the hot spot has to be the one the context named, or the player would
  // see one prize and receive another.
  EXPECT_EQ(screen.FortuneWheelClientRef->CurrentHotSpotBoat, winner);
  RunSeconds(1.5);
  Screenshot("journey_wheel_rewards");
  EXPECT_EQ(Player().SoftCurrency(), gold + goldHeld);
  Tap("TapSurface");
  ExpectBackAt(ScreenNames::Multiplayer);

  // The spin is used: the wheel still has boats, and the lobby says how to win the next spin.
  WaitForNode("Wheel/State/Open");
  EXPECT_EQ(TextOf("Wheel/State/Open"), "Win to spin");
  Tap("Wheel/Bowl");
  WaitForNode("WheelInfo");
  EXPECT_EQ(TextOf("WheelInfo/Text"), "Win a ranked match to spin the prize wheel.");
  Screenshot("lobby_wheel_no_spin");
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::FortuneWheel));

  // The server has the same wallet.
  BootToHome();
  EXPECT_EQ(Player().SoftCurrency(), gold + goldHeld);
}

TEST_F(OnlineJourney, AFriendWhoLeavesWhileTheBattleLoadsLoses) {
  BootToHome();
  const Link ben = MeetBareFriend();
  // This message is what makes the difference. Ben has begun the match when he leaves, so he loses
  // it; in the next test he closes his link without having sent it, and the match is aborted with
  // no winner.
  ben->Say(VsAnimationStartRequest);
  ben->Close();

  const MatchAsShown shown = AwaitResult(*this);
  EXPECT_TRUE(shown.Won);
  EXPECT_EQ(shown.Points, 0) << "nothing is at stake between friends";
  Tap("ContinueButton");
  ExpectBackAt(ScreenNames::Home);
}

TEST_F(OnlineJourney, AMatchThatIsCutOffIsAbortedAndTheNextOneStarts) {
  BootToHome();
  MeetBareFriend()->Close();
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_ABORT");
  ExpectBackAt(ScreenNames::Home);

  // The second way to be cut off: Ben stays connected, and the server is started anew while the
  // match is being shown. The game has to give the same message and return to the same place.
  const Link ben = MeetBareFriend();
  WaitForScreen(ScreenNames::BattleVs);
  server.Start();
  AnswerPopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_ABORT");
  ExpectBackAt(ScreenNames::Home);
}

TEST_F(OnlineJourney, TheSearchCanBeCancelledAtAnyStep) {
  BootToHome();
  // Each entry waits for its own moment of the search and then ends it in its own way: the close
  // button, the Escape key, a direct call, and the application being paused. The loop starts a
  // fresh search before each.
  const std::function<void()> ways[] = {
      [this] {
        WaitForStatus("SEARCHING");
        RunSeconds(0.6);
        Screenshot("online_search");
        Tap("connection_screen/CloseButton");
      },
      [this] {
        WaitForStatus("INITIALIZATION");
        PressKey(Key::Escape);
      },
      [this] {  // The backend's answer comes too late.
        // On a busy machine the answers that follow can all arrive within the frame that asked.
        WaitForStatus({"MATCHMAKINGSERVER", "AUTHORIZING", "SEARCHING"});
        Screen().Cancel();
      },
      [this] {
        WaitForStatus("SEARCHING");
        // Resuming at once does not bring the search back: the pause alone has ended it.
        Engine::Current().SetPaused(true);
        Engine::Current().SetPaused(false);
      },
  };
  std::size_t searches = 0;
  for (const auto& cancel : ways) {
    SCOPED_TRACE(++searches);
    StartSearch(*this);
    cancel();
    ExpectBackAt(ScreenNames::Multiplayer);
    // The events add up over the whole test, so after the third search exactly three are expected.
    // A cancellation reported twice, or not at all, breaks the count at once.
    EXPECT_EQ(ReportedEvents("MatchmakingCancelled").size(), searches);
  }
}

TEST_F(OnlineJourney, AServerThatIsDownIsReportedAndTriedAgainLater) {
  BootToHome();
  StartSearch(*this);
  WaitForStatus("SEARCHING");
  server.Kill();
  WaitForStatus("SERVERNOTAVAILABLE");
  // Runs one second past the tick of the waiting message, to see that the screen still reports the
  // failure then and has not fallen silent or gone back to searching.
  RunSeconds(ConnectionScreen::WAIT_MESSAGE_TICK + 1);
  WaitForStatus("SERVERNOTAVAILABLE");
  Screenshot("online_unavailable");

  // With the server up again, closing the old search and starting a new one must be enough;
  // nothing of the failure may stay behind.
  server.Start();
  Tap("connection_screen/CloseButton");
  ExpectBackAt(ScreenNames::Multiplayer);
  StartSearch(*this);
  WaitForStatus("SEARCHING");
}

TEST_F(OnlineJourney, ABadAnswerIsShownAndARefusalStartsTheSearchAgain) {
  BootToHome();
  StartSearch(*this);
  WaitForStatus("SEARCHING");
  // Hands the screen a packet as though the server had sent it. Creating a packet leaves its
  // position after the fields written, so it is set back to the header before the screen reads it.
  const auto receive = [](const auto&... fields) {
    const auto message = Packet::Create(fields...);
    message->SetPositionToHeader();
    Screen().OnMessageReceived(*message);
  };
  // The text is no key, so it is shown as it stands. It is checked before any frame runs, because
  // the refusal is followed by a new search whose status replaces it.
  receive(AuthorizeUserResponse, false, "Come back later");
  EXPECT_EQ(Status(), "Come back later");
  WaitForStatus("SEARCHING");

  receive(MatchmakeResponse, "127.0.0.1", "seven", 1);
  WaitForStatus("SERVERNOTAVAILABLE");
}

// Were it to search again, it would send the account's other device away in turn, and so on for ever.
TEST_F(OnlineJourney, AGameToldThatItsAccountPlaysOnAnotherDeviceSaysSoAndGoesBack) {
  BootToHome();
  StartSearch(*this);
  WaitForStatus("SEARCHING");
  // Here the refusal carries a translation key, and the screen shows its translation. Unlike the
  // refusal with plain text, this one must end the search.
  const auto told =
      Packet::Create(AuthorizeUserResponse, false, "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_ELSEWHERE");
  told->SetPositionToHeader();
  Screen().OnMessageReceived(*told);
  EXPECT_EQ(Status(), "Your account is searching or playing on another device.");
  ExpectBackAt(ScreenNames::Multiplayer);
}

// The wait names the friend in every language.
TEST_F(OnlineJourney, AFriendWhoNeverComesEndsTheWait) {
  BootToHome();
  // Ben accepts the friendship and then does nothing more: no game or client of his ever enters
  // the room.
  const std::string friendId = Friend("Ben").Id;
  for (const auto& [language, waiting] :
       {std::pair{"es", "Esperando a Ben..."}, std::pair{"en", "Waiting for Ben..."}}) {
    SCOPED_TRACE(language);
    Localization::SetLanguage(language);
    // Entered anew for each language, as each round runs through to the timeout and back home.
    // English comes last, so the test leaves the language there.
    MatchmakingController::instance()->EnterFriendMatch(OwnId(), friendId, "Ben");
    WaitUntil([&] { return Status() == waiting; }, waiting);
    RunSeconds(0.6);
    Screenshot(fmt::format("online_waiting_{}", language));
    WaitForStatus("TIMEOUT");
    ExpectBackAt(ScreenNames::Home);
  }
}

/// A search asks whether to go on after a few seconds alone, and the match server ends it after a few more.
class LoneSearch : public OnlineJourney {
 protected:
  // The question has to come before the server gives up: 3 seconds against 5. The second question,
  // due after 6, then falls after the server has ended the first search, which the test relies on.
  static constexpr double ASK_SECONDS = 3;
  static constexpr double SERVER_SEARCH_SECONDS = 5;

  // In the format string the doubled braces come out as single ones and the empty pair takes the
  // number. These options replace the base fixture's, its lowered health included, which does no
  // harm as no match is played here.
  LoneSearch()
      : OnlineJourney(
            {.TitleData = {{"GameplayConstants", fmt::format(R"({{"LoneSearchSeconds": {}}})", ASK_SECONDS)}},
             .Arguments = {"--search-seconds", fmt::format("{}", SERVER_SEARCH_SECONDS)}}) {}

  std::string SearchTime() { return TextOf("connection_screen/SearchTime"); }
};

TEST_F(LoneSearch, SaysHowLongItHasRunAndAsksWhetherToGoOnUntilThePlayerGoesBack) {
  BootToHome();
  // Read before the tap, so the time measured from here can only be longer than the screen's own.
  // That makes it an upper bound for SearchSeconds.
  const double start = GetClock().Elapsed();
  StartSearch(*this);
  WaitForStatus("SEARCHING");
  // The time counts from the tap, however long a busy machine's match server takes to answer.
  const double waited = GetClock().Elapsed() - start;
  EXPECT_LE(Screen().SearchSeconds(), waited);
  // Fractions are cut off, not rounded: 2.7 seconds are shown as 0:02.
  EXPECT_EQ(SearchTime(), fmt::format("Time searching: 0:{:02}", static_cast<int>(Screen().SearchSeconds())));
  // On a slow machine the question may rightly be up already, so its absence is checked only while
  // less than 3 seconds have passed.
  if (waited < ASK_SECONDS) {
    EXPECT_FALSE(Screen().IsAskingToGoOn());
  }

  WaitUntil([] { return Screen().IsAskingToGoOn(); }, "the question", 4 * ASK_SECONDS);
  EXPECT_GE(Screen().SearchSeconds(), ASK_SECONDS);
  EXPECT_FALSE(FindNode("connection_screen/CloseButton")) << "the panel has its own way back";
  RunSeconds(0.5);
  Screenshot("online_lone_search");
  Tap("connection_screen/LonePanel/KeepSearchingButton");
  EXPECT_FALSE(Screen().IsAskingToGoOn());
  EXPECT_TRUE(FindNode("connection_screen/CloseButton"));

  // The match server ends the search meanwhile, and the game starts another: the time runs on.
  WaitUntil([] { return Screen().IsAskingToGoOn(); }, "the question again", 4 * ASK_SECONDS);
  // Keeping on grants another full period, so the second question comes at 6 seconds at the
  // earliest. A clock that began again with the new search would show less.
  EXPECT_GE(Screen().SearchSeconds(), 2 * ASK_SECONDS);
  const std::string searching =
      UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_SEARCHING");
  // A status other than searching shows that the server has ended the search; its return shows
  // that the game started the next one by itself.
  WaitUntil([&] { return Status() != searching; }, "the server's end of the search",
            4 * SERVER_SEARCH_SECONDS);
  WaitForStatus("SEARCHING");
  EXPECT_THAT(SearchTime(), testing::MatchesRegex("Time searching: 0:[0-9][0-9]"));
  EXPECT_TRUE(Screen().IsAskingToGoOn()) << "until the player answers";

  Tap("connection_screen/LonePanel/BackButton");
  ExpectBackAt(ScreenNames::Multiplayer);
  // More than one search ran on the server, but the player gave up once, so one cancellation is
  // reported.
  EXPECT_EQ(ReportedEvents("MatchmakingCancelled").size(), 1u);
}

}  // namespace
}  // namespace tarvo
