/*
 * Runs the client's backend calls against a server that belongs to the test and can be killed and
 * started again. The fixture logs in first, so each test begins with a session. Await and Read
 * turn callbacks into return values, and WaitForBackend lets calls without an awaited answer
 * finish. The tests go from plain reads over the order and repetition of calls to refusals and
 * outages, through BackendClient, the session and PlayFabWrapper.
 */
#include "engine/os/device.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_wrapper.h"
#include "game/shell/network/connectivity_manager.h"
#include "support/api_client.h"
#include "support/backend_test.h"

namespace tarvo {
namespace {

using tarvocore::UserDataMap;

class BackendCalls : public BackendTest {
 protected:
  BackendCalls() { LogIn(); }

  static BackendClient& Backend() { return BackendClient::Current(); }
  static CloudScriptRequest TutorialWin() { return {"finishTutorialMatch", Json::Object({{"IsWin", true}})}; }

  /// The value that a read hands over, which must come without an error.
  template <class T, class Start>
  T Read(Start start) {
    return Await<T>([&](auto done) {
      // Copies done, as the callback may run after this lambda has returned. The message of the
      // error is only read when the check fails, so an empty error is not touched.
      start([done](const T& value, const OptionalError& error) {
        EXPECT_FALSE(error) << error->Message;
        done(value);
      });
    });
  }

  int Gold() {
    // Without a summary value() throws, which ends the test and does not pass for zero gold.
    return Await<std::optional<PlayFabManager::PlayerData>>([](auto done) { Session().GetPlayerData(done); })
        .value()
        .SoftCurrency;
  }
};

TEST_F(BackendCalls, ReadsBringWhatTheServerHolds) {
  ApiClient rival(server.Port());
  rival.LogIn("the-rival-device");
  rival.Run("updateMaxDamageDone", Json::Object({{"MaxDamageDone", 90}}));
  const std::string stat = tarvocore::MAX_DAMAGE_STATISTICS_NAME;
  const auto position = [&](auto done) { Session().GetPlayerLeaderboardPosition(stat, done); };
  // Zero stands for having no score yet, even with the rival on the board.
  EXPECT_EQ(Read<int>(position), 0);
  // Not awaited: the read that follows is answered after it and so sees the 50. Behind the rival's
  // 90 that is position 2, counted from 1.
  Backend().CallFunction({"updateMaxDamageDone", Json::Object({{"MaxDamageDone", 50}})}, {}, {});
  EXPECT_EQ(Read<int>(position), 2);

  using Leaderboard = std::vector<tarvocore::LeaderboardEntry>;
  EXPECT_EQ(
      Read<Leaderboard>([&](auto done) { Session().GetLeaderboard(stat, 0, 25, done); }).at(0).PlayFabId,
      rival.Id);
  // The rival is no friend, so the player is alone on this board.
  EXPECT_EQ(Read<Leaderboard>([&](auto done) { Session().GetFriendLeaderboard(stat, 0, done); }).size(), 1u);
  EXPECT_TRUE(Read<UserDataMap>([](auto done) {
                Session().GetUserReadOnlyData("", {}, done);
              }).contains("UserSkills"));

  const auto profile =
      Await<CloudScriptReply>([&](auto done) { Session().GetPlayerProfileData(rival.Id, done); });
  EXPECT_THAT(FromJson<tarvocore::PlayerProfileData>(profile.FunctionResult).PlayerStatistics,
              testing::Contains(testing::Field(&tarvocore::StatisticValue::Value, 90)));
  EXPECT_FALSE(
      Await<std::vector<tarvocore::TitleNewsItem>>([](auto done) { Session().GetTitleNews(done); }).empty());

  // Callbacks, events and a log line all write to one list, which shows their order among each
  // other. An empty catalog would add an empty entry and fail the comparison.
  std::vector<std::string> steps;
  const LogListener listener([&](LogLevel, std::string_view line) {
    if (line == "Item Id: small_gem_pack") steps.push_back("order");
  });
  Session().onCatalogDataChanged.Subscribe([&] { steps.push_back("catalog event"); });
  Session().onWritePlayerEvent.Subscribe([&] { steps.push_back("written"); });
  Session().GetCatalogItems(
      "Main", [&](const auto& items, const auto&) { steps.push_back(items.empty() ? "" : "catalog"); });
  // Lets the catalog finish first, so that its two steps cannot mix with those of the calls below.
  WaitForBackend();
  Session().WritePlayerEvent(PlayFabManager::PlayerTelemetryReportLogin, Json::Object({{"Device", "PC"}}));
  Session().PurchaseTest();
  WaitForBackend();
  EXPECT_THAT(steps, testing::ElementsAre("catalog", "catalog event", "written", "order"));
}

TEST_F(BackendCalls, ChangesArriveInOrderAndOutlastARestartOfTheServer) {
  // The three writes are made with no server to take them. They have to wait without reporting an
  // error and then go out in order, or "last" would not be the value that stays.
  server.Kill();
  for (const char* avatar : {"first", "second", "last"}) {
    Backend().Call("UpdateUserData", Json::Object({{"Data", Json::Object({{"Avatar", avatar}})}}), {},
                   [](const BackendError& error) { ADD_FAILURE() << error.Message; });
  }
  // Leaves the client time to try and fail before the server is back.
  RunFrames(3);
  server.Start();
  EXPECT_EQ(
      Read<UserDataMap>([](auto done) { Session().GetUserData("", {"Avatar"}, done); }).at("Avatar").Value,
      "last");
}

TEST_F(BackendCalls, ARequestThatIsSentTwiceTakesEffectOnce) {
  const int before = Gold();
  // Kept in a variable because sending the same object again is the point; TutorialWin would make
  // a new request with each call.
  const CloudScriptRequest request = TutorialWin();
  Backend().CallFunction(request, {}, {});
  // Also waits for the call before it, which has no callback of its own.
  const int paid = Gold();
  EXPECT_GT(paid, before);
  Backend().CallFunction(request, {}, {});
  EXPECT_EQ(Gold(), paid);
}

TEST_F(BackendCalls, RefusalsAndUnreadableResultsAreErrors) {
  const auto refusal = Await<BackendError>([](auto done) { Backend().Call("Unheard", {}, {}, done); });
  EXPECT_EQ(refusal.Code, BackendErrorCode::UnknownOperation);
  EXPECT_EQ(refusal.HttpCode, 404);

  // The operation exists here but the script fails, since no such tour stage was started. That too
  // must arrive at the error callback.
  const CloudScriptRequest unstarted{"finishTourStage", Json::Object({{"TourID", "none"}})};
  Await<BackendError>([&](auto done) {
    Backend().CallFunction(
        unstarted, [](Json) { ADD_FAILURE(); }, done);
  });
  Await<BackendError>([](auto done) {
    // The function succeeds, but its result is no int. That has to end in the error callback and
    // not in a made-up number.
    Backend().CallFunction<int>(
        {"getPlayerData"}, [](int) { ADD_FAILURE(); }, done);
  });
}

TEST_F(BackendCalls, EveryWaitEndsWhenTheServerIsGone) {
  server.Kill();
  // A multiset keeps repeated names. 18 entries with 18 different names therefore mean that each
  // call answered exactly once.
  std::multiset<std::string> failed;
  const auto note = [&](const char* name, bool hasFailed) {
    EXPECT_TRUE(hasFailed) << name;
    failed.insert(name);
  };
  const auto read = [&](const char* name) {
    // The name is copied because the callback outlives this call, while note stays in place until
    // the end of the test.
    return [&note, name](const auto&, const OptionalError& error) {
      note(name, error && error->Code == BackendErrorCode::ServiceUnavailable);
    };
  };
  const auto login = [&](const char* name) {
    return [&note, name](LoginReturn result) { note(name, result == LoginReturn::LOGIN_FAILURE); };
  };
  const auto link = [&](const char* name) {
    return [&note, name](LinkReturn result) { note(name, result == LinkReturn::LINK_ACCOUNT_ERROR); };
  };

  PlayFabManager& session = Session();
  session.GetLeaderboard("wins", 0, 5, read("leaderboard"));
  session.GetFriendLeaderboard("wins", 0, read("friends"));
  session.GetPlayerLeaderboardPosition("wins", read("position"));
  session.GetUserData("", {}, read("data"));
  session.GetUserReadOnlyData("", {}, read("read-only data"));
  session.GetCatalogItems("", read("catalog"));
  session.GetTitleNews({}, [&](const BackendError&) { note("news", true); });
  session.UpdateTitleData({"BannedCL"}, {}, [&] { note("title key", true); });
  session.GetPlayerProfileData(
      "x", [&](const CloudScriptReply& reply) { note("profile", reply.Error.has_value()); });
  session.GetPlayerData([&](const auto& summary) { note("summary", !summary); });
  session.GetPlayerDataWithDeviceId([&](const auto& summary) { note("device summary", !summary); });
  session.UpdateDisplayName("opal", {}, [&](const OptionalError& error) { note("name", error.has_value()); });
  session.LinkSocialAccount(link("games link"));
  // This one has to give an answer as well, although it is meant to go on until it succeeds.
  session.LinkDeviceIdToAccountUntilSuccess(link("device link"));
  session.LoginWithDeviceId(login("device"));
  session.LoginWithSocialAccount(login("games"));
  session.LoginWithEmail("o@example.org", "secret-1", login("email"));
  session.LoginWithUsername("opal", "secret-1", login("username"), true);
  WaitUntil([&] { return failed.size() >= 18; }, "every answer", 5);
  // Time for a late second answer to show up, which would push the count past 18.
  RunSeconds(5);

  EXPECT_EQ(failed.size(), 18u);
  EXPECT_EQ(std::set(failed.begin(), failed.end()).size(), 18u);
}

TEST_F(BackendCalls, EachFailedCallAnswersAndLogsInItsOwnOrder) {
  std::vector<std::string> steps;
  // Points into the Label of the running case, which the array keeps alive for the whole loop.
  std::string_view label;
  // Refreshes that the first call sets off fail as well once the server is gone; only the call's own line
  // counts.
  const LogListener listener([&](LogLevel, std::string_view line) {
    // The size of the literal includes its closing null: 14 characters make 15, which also skips
    // the space after the bracket. A label that begins with a space therefore stands for two
    // spaces in the log.
    if (line.starts_with("[PlayFabError] ") && line.substr(std::size("[PlayFabError]")) == label) {
      steps.emplace_back(label);
    }
  });
  // Takes any arguments, so it fits callbacks of all the signatures below.
  const auto answer = [&steps](const auto&...) { steps.emplace_back("answer"); };
  struct Case {
    std::function<void()> Start;
    std::string Label;
    // Whether the log line comes before the callback. The calls differ in this, and the comparison
    // is exact: one answer and one line, in this order.
    bool LogsFirst;
  };
  // The first case must stay first: it needs a running server that refuses the unknown friend.
  const Case cases[] = {
      {[&] { Session().RemoveFriend("NOBODY", answer); }, "ExecuteCloudScript - removeFriend", false},
      {[&] { Session().GetLeaderboard("wins", 0, 5, answer); }, "GetLeaderboard", true},
      {[&] { Session().GetPlayerLeaderboardPosition("wins", answer); }, "GetLeaderboardAroundPlayer", true},
      {[&] { Session().GetFriendLeaderboard("wins", 0, answer); }, "GetFriendLeaderboard", false},
      {[&] { Session().GetUserData("", {}, answer); }, "GetUserData", false},
      {[&] { Session().GetUserReadOnlyData("", {}, answer); }, "GetUserReadOnlyData", false},
      {[&] { Session().GetCatalogItems("", answer); }, " GetCatalogItems - Char", false},
      {[&] { Session().UpdateTitleData({"BannedCL"}, {}, answer); }, "UpdateTitleData", false},
  };
  for (const Case& test : cases) {
    steps.clear();
    label = test.Label;
    test.Start();
    WaitForBackend();
    const std::vector<std::string> both{"answer", test.Label};
    // The list is built in the order answer, log line, and is turned round for the cases that log
    // first.
    EXPECT_EQ(steps, test.LogsFirst ? std::vector(both.rbegin(), both.rend()) : both) << test.Label;
    if (&test == &cases[0]) server.Kill();  // The rest fail for want of a server.
  }
}

TEST_F(BackendCalls, TheWrapperWaitsOutAnOutage) {
  const auto connectivity = ConnectivityManager::instance();
  // Set before the call, so the request meets the outage from its start. The outage must not reach
  // the error callback, only delay the result.
  Device::Facts().Reachability = NetworkReachability::NotReachable;
  std::vector<std::optional<Json>> results;
  PlayFabWrapper::ExecuteCloudScript<Json>(
      TutorialWin(), [&](std::optional<Json> result) { results.push_back(result); },
      [](const BackendError&) { ADD_FAILURE(); });
  WaitUntil([&] { return !connectivity->IsConnected(); }, "the probe to fail");

  Device::Facts().Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Asks for a check now that the network is back, and the held request can then go through.
  connectivity->CheckIsInternetAvailable();
  WaitUntil([&] { return !results.empty(); }, "the result");
  // Gives a second result the time to arrive, so that the size of 1 below proves there was none.
  WaitForBackend();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].value().Contains("MatchRewards"));
}

TEST_F(BackendCalls, TheWrapperTellsScriptErrorsFromOtherErrors) {
  const auto never = [](const auto&) { ADD_FAILURE(); };
  Await<tarvocore::ScriptError>([&](auto done) {
    // The callbacks stand for success, other errors and script errors, in this order. Only the
    // last may run here, as the function was found but failed.
    PlayFabWrapper::ExecuteCloudScript({"finishTourStage", Json::Object({{"TourID", "none"}})}, never, never,
                                       done);
  });
  // The list must match in full, so the failure is logged once and under the name of the function.
  EXPECT_THAT(TakeErrors(), testing::ElementsAre("[PlayFabWrapper] ExecuteCloudScript - finishTourStage"));

  const auto error = Await<BackendError>(
      [&](auto done) { PlayFabWrapper::ExecuteCloudScript({"unheard"}, never, done, never); });
  // A space goes before each capital, the first one included, which explains the leading space.
  EXPECT_EQ(PlayFabWrapper::ToStringWithSpaces(error.Code), " Unknown Operation");
}

}  // namespace
}  // namespace tarvo
