#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "base/child_process.h"
#include "base/files.h"
#include "base/manual_clock.h"
#include "base/random_source.h"
#include "base/strings.h"
#include "server/api/request.h"
#include "server_test.h"
#include "siege.h"

namespace tarvo {
namespace {

using Robustness = ServerTest;

std::string Script(std::string_view function, std::string_view parameter) {
  return fmt::format(R"({{"FunctionName": "{}", "FunctionParameter": {}}})", function, parameter);
}

Json Replacing(const Json& tourId) {
  return Json::Object({{"OldTourID", tourId}, {"RefreshType", "Replace"}});
}

TEST_F(Robustness, HostileRequestsGetClearErrorsAndChangeNothing) {
  ApiClient bea = NewPlayer("Bea");
  ApiClient nobody(server.Port());
  ApiClient chatter(server.Port());
  chatter.Ticket =
      ana.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}))["Token"].AsString();
  ApiClient late = NewPlayer("Late");
  Backend backend = OpenBackend();
  backend.Storage.Write(
      [&](Sql& sql) { sql.Run("UPDATE tickets SET expires = 1 WHERE account_id = ?", {late.Id}); });
  backend.ForgetOldRecords();  // Now, so that the server's own housekeeping finds nothing to change.

  constexpr int SCRIPT_ERROR = -1;
  constexpr const char* RUN = "ExecuteCloudScript";
  const std::string avatar = R"({"Data": {"Avatar": "x"}})";
  const std::tuple<ApiClient*, const char*, std::string, int> cases[] = {
      {&nobody, "UpdateUserData", avatar, 2001},
      {&late, "UpdateUserData", avatar, 2001},
      {&chatter, "UpdateUserData", avatar, 2001},
      {&nobody, RUN, Script("finishTutorialMatch", R"({"IsWin": true})"), 2001},
      {&nobody, "LoginWithCustomId",
       R"({"TitleId": "0000", "CustomId": "a-new-device", "CreateAccount": true})", 1000},
      {&nobody, "LoginWithUsername", R"({"TitleId": "7A70", "Username": "' OR 1=1 --", "Password": "x"})",
       1001},
      {&nobody, "LoginWithEmail", R"({"TitleId": "7A70", "Email": "", "Password": ""})", 1001},
      {&ana, "GetCombinedInfo", fmt::format(R"({{"PlayFabId": "{}", "UserData": true}})", bea.Id), 2002},
      {&ana, "GetUserData", R"({"PlayFabId": "'; DROP TABLE accounts; --"})", 1001},
      {&ana, "GetUserData", R"({"PlayFabId": "../../etc/passwd"})", 1001},
      {&ana, "../../etc/passwd", "{}", 2005},
      {&ana, "UpdateUserData", R"({"Data": {"Avatar": "x", "UserCharacters": "{}"}})", 2002},
      {&ana, "UpdateUserData", R"({"Data": {"FriendRequests": "[]"}})", 2002},
      {&ana, "UpdateUserData", R"({"Data": {"NumberOfBattlesCompleted": "-1"}})", 1000},
      {&ana, "UpdateUserData", R"({"Data": {"Avatar": 7}})", 1000},
      {&ana, "UpdateUserData", R"({"Data": {"Avatar": ")" + std::string(5000, 'x') + "\"}}", 1000},
      {&ana, "UpdateUserData", R"({"Data": {"Avatar": ")" + std::string(1'000'000, 'x') + "\"}}", 2006},
      {&ana, "UpdateUserData", R"({"Data": )", 1000},
      {&ana, "UpdateUserData", "[]", 1000},
      {&ana, "UpdateUserData", "{\"Data\": {\"Avatar\": \"\xff\xfe\"}}", 1000},
      {&ana, "GetUserData", "{\"a\":" + std::string(20, '[') + std::string(20, ']') + "}", 1000},
      {&ana, "GetUserData", std::string(60'000, '['), 1000},
      {&ana, "GetLeaderboard", R"({"StatisticName": "wins", "MaxResultsCount": -1})", 1000},
      {&ana, "GetLeaderboard", R"({"StatisticName": "wins", "StartPosition": 1e30})", 1000},
      {&ana, "StartPurchase", R"({"Items": [{"ItemId": "small_gem_pack", "Quantity": -5}]})", 1000},
      {&ana, RUN, Script("giveMeGems", "{}"), 2005},
      {&ana, RUN, Script("levelUpSkills", "7"), 1000},
      {&ana, RUN, Script("levelUpSkills", R"({"RequestList": "all"})"), SCRIPT_ERROR},
      {&ana, RUN, Script("updateMaxDamageDone", R"({"MaxDamageDone": -1})"), SCRIPT_ERROR},
      {&ana, RUN, Script("updateMaxDamageDone", R"({"MaxDamageDone": 99999999999})"), SCRIPT_ERROR},
      {&ana, RUN, Script("finishTutorialMatch", R"({"IsWin": "yes"})"), SCRIPT_ERROR},
      {&ana, RUN, Script("replaceActiveTour", R"({"RefreshType": 5})"), SCRIPT_ERROR},
      {&ana, RUN, Script("finishTourStage", R"({"TourID": ""})"), SCRIPT_ERROR},
      {&ana, RUN, Script("requestFriend", fmt::format(R"({{"FriendPlayFabId": "{}"}})", ana.Id)),
       SCRIPT_ERROR},
  };

  const auto version = [&] { return server.Database().Contents(); };
  const std::string untouched = version();
  for (const auto& [client, operation, body, code] : cases) {
    SCOPED_TRACE(operation + (" " + body.substr(0, 100)));
    const HttpAnswer answer = client->Post(operation, body);
    const Json reply = Json::Parse(answer.Body);
    EXPECT_EQ(reply["Error"].IsNull() ? answer.ErrorCode() : SCRIPT_ERROR, code);
    EXPECT_NE((code == SCRIPT_ERROR ? reply["Error"] : reply)["Message"].AsString(), "");
  }
  EXPECT_EQ(ana.Post("UpdateUserData", avatar, "../x").ErrorCode(), 1000);
  LoopbackConnection garbage(server.Port());
  garbage.Write("\x16\x03\x01 no HTTP\r\n\r\n");
  EXPECT_THAT(garbage.ReadThrough("\r\n"), testing::HasSubstr("400"));
  EXPECT_EQ(version(), untouched);

  ana.Call("UpdateUserData", Json::Parse(avatar));
  EXPECT_NE(version(), untouched);
}

TEST_F(Robustness, StopsCleanlyOnASignalAndWithItsParent) {
  ChatClient openSocket(server.Port());
  EXPECT_EQ(server.Stop(), 0);
  server.Start();
  server.Process().CloseInput();
  EXPECT_EQ(server.Process().Wait(), 0);
}

TEST(CommandLine, HelpListsWhatTheOperatorCanChooseAndAMistakeIsRefused) {
  ChildProcess help(ProgramDirectory() / "tarvo-server", {"--help"});
  std::string text;
  // Each line in real time, which a starved machine may take long to give.
  while (const auto line = help.ReadLine(/*timeoutSeconds=*/60))
    text += *line + "\n";
  EXPECT_EQ(help.Wait(), 0);
  for (const char* option : {"--data", "--title-data", "--port", "--private", "gift"})
    EXPECT_THAT(text, testing::HasSubstr(option));

  ChildProcess mistaken(ProgramDirectory() / "tarvo-server", {"--prot", "80"}, "/dev/null");
  EXPECT_EQ(mistaken.ReadLine(10), std::nullopt);
  EXPECT_NE(mistaken.Wait(), 0);
}

TEST(Durability, AChangeThatCannotBeWrittenIsAnError) {
  TestServer server({.InFile = true});
  ApiClient ana(server.Port());
  ana.LogIn("some-device");
  const auto limitFileSize = [&](rlim_t bytes) {
    const rlimit limit{bytes, RLIM_INFINITY};
    ASSERT_EQ(prlimit(server.Process().Id(), RLIMIT_FSIZE, &limit, nullptr), 0);
  };
  const std::string win = Script("finishTutorialMatch", R"({"IsWin": true})");

  limitFileSize(4096);
  EXPECT_EQ(ana.Post("ExecuteCloudScript", win, "first-win").ErrorCode(), 2000);
  EXPECT_EQ(ana.Balance("GD"), 100);

  limitFileSize(RLIM_INFINITY);
  EXPECT_EQ(ana.Post("ExecuteCloudScript", win, "first-win").ErrorCode(), 0);
  EXPECT_EQ(ana.Balance("GD"), 150);
}

// Requests sent while the database is unavailable, and the lines that they may leave in the log: the first
// at once, and one for each ten seconds that they take.
constexpr int UNAVAILABLE_ROUNDS = 20;
constexpr double UNAVAILABLE_LINE_SECONDS = 10;

TEST(DurabilityOnPostgreSQL, AnUnavailableDatabaseFailsEachRequestWholeUntilItIsBack) {
  TestServer server;
  ASSERT_TRUE(server.Database().IsPostgres()) << NEEDS_POSTGRESQL;
  ApiClient ana(server.Port());
  ana.LogIn("some-device");
  const std::string win = Script("finishTutorialMatch", R"({"IsWin": true})");

  server.Database().SetAvailable(false);
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < UNAVAILABLE_ROUNDS; ++round) {
    for (const char* operation : {"ExecuteCloudScript", "GetUserData"}) {
      const HttpAnswer answer = ana.Post(operation, win, "first-win");
      EXPECT_EQ(answer.ErrorCode(), 1123);
      EXPECT_NE(answer.Field("Retry-After"), "");
      EXPECT_THAT(answer.Body, testing::HasSubstr("database is unavailable"));
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string log = server.Log();
  EXPECT_THAT(log, testing::HasSubstr("the database"));
  // The cause, not a line for each failed request, which under load would fill the disk. Beside the lines of
  // the start, one at once and one for each ten seconds that a slow machine takes.
  const int mostLines = 3 + static_cast<int>(seconds / UNAVAILABLE_LINE_SECONDS);
  EXPECT_LE(std::ranges::count(log, '\n'), mostLines) << log;

  server.Database().SetAvailable(true);
  EXPECT_EQ(ana.Post("ExecuteCloudScript", win, "first-win").ErrorCode(), 0);
  EXPECT_EQ(ana.Balance("GD"), 150);
}

// A database server that is frozen rather than stopped answers nothing and closes nothing. To the server, a
// table that another session holds locked looks the same: its statements wait, and only its own bound ends
// the wait.
TEST(DurabilityOnPostgreSQL, ADatabaseThatDoesNotAnswerFailsRequestsWithinTheBoundAndHoldsUpNoStop) {
  constexpr int BOUND_SECONDS = 2;
  // Far beyond the bound, for a loaded machine, yet an end to what the bound does not end.
  constexpr auto PATIENCE = std::chrono::seconds(60);
  TestServer server({.Arguments = {"--database-seconds", std::to_string(BOUND_SECONDS)}});
  ASSERT_TRUE(server.Database().IsPostgres()) << NEEDS_POSTGRESQL;
  ApiClient ana(server.Port());
  ana.LogIn("some-device");
  ASSERT_EQ(ana.Post("ExecuteCloudScript", Script("finishTutorialMatch", R"({"IsWin": true})")).ErrorCode(),
            0);
  ana.Call("UpdateUserData", Json::Parse(R"({"Data": {"Avatar": "owl"}})"));
  const auto change = [](ApiClient& client, std::string_view avatar, std::string requestId) {
    return client.Post("UpdateUserData", fmt::format(R"({{"Data": {{"Avatar": "{}"}}}})", avatar), requestId);
  };

  // Every request checks its session, which lies in that table.
  Sql holder(server.Database().Location());
  const auto hold = [&] {
    holder.Begin(SqlTransaction::Write);
    holder.RunScript("LOCK TABLE tickets IN ACCESS EXCLUSIVE MODE");
  };
  Sql watcher(server.Database().Location());
  // Beside the housekeeping, which may take its time.
  const auto lockWaits = [&] {
    return watcher
        .Row(
            "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND wait_event_type = "
            "'Lock' AND query NOT LIKE 'DELETE%'")
        ->Int(0);
  };
  const auto awaitLockWaits = [&](auto isDone) {
    const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
    while (!isDone(lockWaits()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };

  hold();
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < 3; ++round) {
    for (const bool isChange : {true, false}) {
      const HttpAnswer answer =
          isChange ? change(ana, "fox", "held-change") : ana.Post("GetCombinedInfo", R"({"UserData": true})");
      EXPECT_EQ(answer.ErrorCode(), 1123);
      EXPECT_NE(answer.Field("Retry-After"), "");
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string log = server.Log();
  EXPECT_THAT(log, testing::HasSubstr(fmt::format("did not answer within {} s", BOUND_SECONDS)));
  // One line at once, and one for each ten seconds that a slow machine takes.
  const auto failures = std::ranges::count_if(
      Split(log, '\n'), [](const std::string& line) { return ContainsText(line, "failed:"); });
  EXPECT_LE(failures, 1 + static_cast<int>(seconds / UNAVAILABLE_LINE_SECONDS)) << log;
  // The statements that were given up end too, rather than hold on to the database server's connections.
  awaitLockWaits([](int waits) { return waits == 0; });
  EXPECT_EQ(lockWaits(), 0);

  holder.Run("ROLLBACK");
  EXPECT_EQ(ana.Stored("Avatar").AsString(), "owl");
  EXPECT_EQ(change(ana, "fox", "held-change").ErrorCode(), 0);
  EXPECT_EQ(ana.Stored("Avatar").AsString(), "fox");
  EXPECT_EQ(ana.Balance("GD"), 150);

  // A stop while a request waits.
  hold();
  ApiClient other(server.Port());
  other.Ticket = ana.Ticket;
  HttpAnswer stopped;
  std::jthread waiting([&] { stopped = change(other, "bee", "stopped-change"); });
  awaitLockWaits([](int waits) { return waits > 0; });
  EXPECT_EQ(server.Process().Stop(PATIENCE), 0);
  waiting.join();
  EXPECT_EQ(stopped.ErrorCode(), 1123);
  holder.Run("ROLLBACK");
  server.Start();
  EXPECT_EQ(ana.Stored("Avatar").AsString(), "fox");
  EXPECT_EQ(ana.Balance("GD"), 150);
}

/// Pays to replace one tour again and again. Each request goes out until it has been answered twice.
/// Returns the number of payments.
int Spend(Siege& siege, ApiClient client, Json tourId, int spenderNumber) {
  int life = -1;
  const auto send = [&](const std::string& requestId) {
    return siege.Send(client, life, "replaceActiveTour", Replacing(tourId), requestId);
  };
  for (int sent = 0, paid = 0;; ++sent) {
    const std::string requestId = fmt::format("spender-{}-{}", spenderNumber, sent);
    const Json answer = send(requestId);
    EXPECT_EQ(send(requestId), answer);
    if (answer.Contains("Tour")) {
      tourId = answer["Tour"]["Id"];
      ++paid;
    } else {
      EXPECT_EQ(answer["error"], "IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_FUNDS") << "an answered change was lost";
    }
    if (siege.Answered()) return paid;
  }
}

TEST_F(Robustness, EveryAnsweredPaymentSurvivesKillsExactlyOnce) {
  constexpr int KILLS = 20;
  constexpr int SLOTS = 3;
  constexpr int PRICE = 10;
  ApiClient bea = NewPlayer("Bea");  // Runs out of gems on the way, unlike Ana.
  Give(ana, {"GM=1000000"});
  Give(bea, {"GM=305"});
  const std::array players = {&ana, &bea};
  const std::array startingGems = {ana.Balance("GM"), bea.Balance("GM")};

  Siege siege{.Port = server.Port()};
  std::array<std::atomic<int>, 2> payments{};
  std::vector<std::jthread> spenders;
  for (const int who : {0, 1}) {
    const Json tours = players[who]->Run("getActiveTours")["TourInfoList"];
    for (int slot = 0; slot < SLOTS; ++slot) {
      spenders.emplace_back([&, who, slot, tourId = tours.At(slot)["Tour"]["Id"]] {
        ApiClient client(0);
        client.Ticket = players[who]->Ticket;
        payments[who] += Spend(siege, std::move(client), tourId, slot);
      });
    }
  }

  SeededRandom random(20);
  siege.Besiege(server, random, KILLS);
  spenders.clear();

  for (const int who : {0, 1}) {
    players[who]->Port = server.Port();
    EXPECT_EQ(players[who]->Balance("GM"), startingGems[who] - PRICE * (payments[who] - 1));  // One was free.
  }
  EXPECT_GE(bea.Balance("GM"), 0);
}

// A clock that jumps ahead by days forgets no answer at once, so a player whose answer was lost in the jump
// and who sends the request again gets that answer and pays once. Time that runs on forgets it all the same.
// Before, the next housekeeping forgot every answer, and the request was taken anew: here refused, as the
// tour that it had replaced was gone, and with another change paid again.
TEST_F(Robustness, AClockThatJumpsAheadForgetsNoAnswerThatAPlayerMaySendAgain) {
  constexpr double JUMP_SECONDS = 3 * 24 * 3600;
  constexpr double KEPT_FOR_SECONDS = 3600;
  constexpr double FORGOTTEN_BY_SECONDS = 2 * 3600;
  Give(ana, {"GM=1000"});
  const Json tourId = ana.Run("getActiveTours")["TourInfoList"].At(0)["Tour"]["Id"];
  const std::string replace = Script("replaceActiveTour", Replacing(tourId).Dump());
  const HttpAnswer first = ana.Post("ExecuteCloudScript", replace, "replace-before-the-jump");
  ASSERT_EQ(first.ErrorCode(), 0) << first.Body;
  const int gems = ana.Balance("GM");

  // Other processes on the server's database, on clocks of the test's own.
  const ServerSettings beside{.DataDirectory = server.DataDirectory(),
                              .Database = server.Database().Address(),
                              .TitleDataDirectory = server.TitleDataDirectory(),
                              .ClockOffset = server.Now() - clock.UtcNow()};
  ManualClock jumping(clock.UtcNow());
  Backend backend(beside, jumping);
  const auto kept = [&backend] {
    int count = 0;
    backend.Storage.Read([&](Sql& sql) {
      count = sql.Row("SELECT COUNT(*) FROM answers WHERE request_id = 'replace-before-the-jump'")->Int(0);
    });
    return count;
  };
  // The first housekeeping may come after the jump, as on a database of an older server, or before it.
  for (const bool forgotBefore : {false, true}) {
    SCOPED_TRACE(forgotBefore ? "housekeeping before the jump" : "the first housekeeping after the jump");
    backend.Storage.Write([](Sql& sql) { sql.Run("DELETE FROM answer_horizon"); });
    if (forgotBefore) backend.ForgetOldRecords();
    jumping.MoveCalendar(JUMP_SECONDS);
    backend.ForgetOldRecords();
    EXPECT_EQ(kept(), 1);
    const HttpAnswer again = ana.Post("ExecuteCloudScript", replace, "replace-before-the-jump");
    EXPECT_EQ(again.Body, first.Body);
    EXPECT_EQ(ana.Balance("GM"), gems);
  }

  // Two processes that take turns at housekeeping move the horizon on no faster than one: each alone would
  // have it forget the answer after some 60 minutes of its own.
  ManualClock alsoJumping(jumping.UtcNow());
  Backend other(beside, alsoJumping);
  constexpr double TURN_SECONDS = 600;
  for (double ran = 0; ran < FORGOTTEN_BY_SECONDS; ran += TURN_SECONDS) {
    if (ran < KEPT_FOR_SECONDS) {
      EXPECT_EQ(kept(), 1) << ran << " s on";
    }
    for (auto [process, processClock] : {std::pair{&backend, &jumping}, std::pair{&other, &alsoJumping}}) {
      processClock->Advance(TURN_SECONDS);
      process->ForgetOldRecords();
    }
  }
  EXPECT_EQ(kept(), 0);
}

// A new server that takes over the database of an older one after its clock jumped ahead begins the horizon
// from the answers given before it started, not from those that it gave at the jumped time before its first
// housekeeping, which would forget all the others at once.
TEST_F(Robustness, AServerThatStartsAfterAJumpKeepsTheAnswersGivenBeforeIt) {
  constexpr double JUMP_SECONDS = 3 * 24 * 3600;
  const HttpAnswer first = ana.Post("UpdateUserData", R"({"Data": {"Avatar": "owl"}})", "before-the-jump");
  ASSERT_EQ(first.ErrorCode(), 0) << first.Body;
  Sql(server.Database().Location()).Run("DELETE FROM answer_horizon");

  ManualClock jumping(clock.UtcNow());
  jumping.MoveCalendar(JUMP_SECONDS);
  Backend backend{{.DataDirectory = server.DataDirectory(),
                   .Database = server.Database().Address(),
                   .TitleDataDirectory = server.TitleDataDirectory(),
                   .ClockOffset = server.Now() - clock.UtcNow()},
                  jumping};
  backend.Storage.Write(
      [&](Sql& sql) { KeepAnswer(sql, ana.Id, "after-the-jump", R"({"Data": {}})", "", backend.Now()); });
  backend.ForgetOldRecords();
  int kept = 0;
  backend.Storage.Read([&](Sql& sql) {
    kept = sql.Row("SELECT COUNT(*) FROM answers WHERE request_id = 'before-the-jump'")->Int(0);
  });
  EXPECT_EQ(kept, 1);
}

}  // namespace
}  // namespace tarvo
