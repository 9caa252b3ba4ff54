// What one hostile player, or one address, can take from the server, and what a well-behaved player beside it
// is served all the while.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "core/progression/backend_api.h"
#include "server_test.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Gt;
using testing::Le;

constexpr std::uint32_t GUESSER = 0x7F000002;  // 127.0.0.2
constexpr std::uint32_t OWNER = 0x7F000003;

const Json CREDENTIALS =
    R"({"Username": "Marta", "Email": "marta@example.org", "Password": "lantern-9"})"_json;

class Limits : public ServerTest {
 protected:
  Limits()
      : ServerTest({.Arguments = {"--player-request-burst", "40", "--player-requests-per-second", "1",
                                  "--accounts-per-address-hour", "3", "--events-per-player-day", "3",
                                  "--tour-stages-per-day", "2"}}) {}
};

/// The seconds after which a refusal says to try again; -1 when it does not say.
int RetryAfter(const HttpAnswer& answer) {
  const std::string field = answer.Field("Retry-After");
  return field.empty() ? -1 : std::stoi(field);
}

/// The answer to a log-in operation, whose body gets the title id.
HttpAnswer LogInAnswer(ApiClient& client, std::string_view operation, Json body) {
  body.Set("TitleId", tarvocore::TITLE_ID);
  return client.Post(operation, body.Dump());
}

Json WithDeviceToken(Json body, const std::string& token) {
  body.Set("DeviceToken", token);
  return body;
}

/// Counts the answers of each code.
template <class Send>
std::map<int, int> Codes(int count, Send send) {
  std::map<int, int> codes;
  for (int sent = 0; sent < count; ++sent)
    ++codes[send()];
  return codes;
}

TEST_F(Limits, ARequestIdUsedForAnotherRequestIsRefusedAndChangesNothing) {
  const auto post = [&](std::string_view operation, std::string_view body) {
    return ana.Post(operation, body, "one-request-id");
  };
  const std::string fox = R"({"Data": {"Avatar": "fox"}})";
  const std::string win = R"({"FunctionName": "finishTutorialMatch", "FunctionParameter": {"IsWin": true}})";
  ASSERT_EQ(post("UpdateUserData", fox).Status, 200);
  EXPECT_EQ(post("UpdateUserData", fox).Status, 200) << "a resend";
  for (const auto& [operation, body] :
       {std::pair{"UpdateUserData", R"({"Data": {"Avatar": "owl"}})"},
        {"UpdateUserData", R"({"Data": {"Avatar": "fox"}, "Permission": "Public"})"},
        {"ExecuteCloudScript", win.c_str()}}) {
    const HttpAnswer answer = post(operation, body);
    EXPECT_EQ(answer.ErrorCode(), 1000) << body;
    EXPECT_THAT(answer.Body, testing::HasSubstr("X-Request-Id was used for another request"));
  }
  EXPECT_EQ(ana.Stored("Avatar"), "fox");
  EXPECT_EQ(ana.Balance("GD"), 100);
  EXPECT_EQ(ana.Post("ExecuteCloudScript", win, "another-request-id").Status, 200);
  EXPECT_EQ(ana.Balance("GD"), 150);
}

TEST_F(Limits, AFloodingPlayerIsToldToWaitAndAnotherIsServed) {
  ApiClient bea = NewPlayer("Bea");
  const auto codes = Codes(60, [&] { return ana.Post("GetAccountInfo", "{}").ErrorCode(); });
  EXPECT_GT(codes.at(2004), 10);
  EXPECT_EQ(codes.at(2004) + codes.at(0), 60);
  const HttpAnswer refused = ana.Post("GetAccountInfo", "{}");
  EXPECT_EQ(refused.Status, 429);
  EXPECT_EQ(RetryAfter(refused), 1) << "one more each second";
  EXPECT_EQ(bea.Post("GetAccountInfo", "{}").Status, 200);
}

TEST_F(Limits, OneAddressMakesOnlySoManyAccounts) {
  const auto newAccount = [&](std::uint32_t source, int number) {
    return ApiClient(server.Port(), source)
        .LogInBy("LoginWithCustomId", Json::Object({{"CustomId", fmt::format("device-{}-{}", source, number)},
                                                    {"CreateAccount", true}}));
  };
  EXPECT_EQ(Codes(5, [&, number = 0]() mutable { return newAccount(GUESSER, number++); }),
            (std::map<int, int>{{0, 3}, {2004, 2}}));
  ApiClient registering(server.Port(), GUESSER);
  const HttpAnswer registration = LogInAnswer(registering, "RegisterAccount", CREDENTIALS);
  EXPECT_EQ(registration.ErrorCode(), 2004);
  EXPECT_THAT(RetryAfter(registration), AllOf(Gt(1'100), Le(1'200))) << "three an hour";
  ApiClient returning(server.Port(), GUESSER);
  EXPECT_EQ(returning.LogInBy("LoginWithCustomId", R"({"CustomId": "device-of-Ana"})"_json), 0);

  EXPECT_EQ(newAccount(OWNER, 0), 0);
  EXPECT_EQ(newAccount(LOOPBACK, 0), 0) << "Ana's address has made one before";
}

// Ever-new addresses, each far within its own bound, made some 800 accounts in 40 s. The bound of all holds
// them, and keeps room for addresses that have made none.
TEST(SignUpFlood, NewAccountsInAllAreBoundedWithRoomKeptForAddressesThatMadeNone) {
  TestServer server({.Arguments = {"--new-accounts-per-minute", "4"}});  // Two kept for first accounts.
  const auto newAccount = [&](std::uint32_t source, int number) {
    ApiClient client(server.Port(), source);
    return LogInAnswer(
        client, "LoginWithCustomId",
        Json::Object({{"CustomId", fmt::format("device-{}-{}", source, number)}, {"CreateAccount", true}}));
  };
  constexpr std::uint32_t REPEATER = 0x7F000101;
  constexpr std::uint32_t FIRST_NEWCOMER = 0x7F000201;
  ASSERT_EQ(newAccount(REPEATER, 0).ErrorCode(), 0);
  ASSERT_EQ(newAccount(REPEATER, 1).ErrorCode(), 0);
  const HttpAnswer refused = newAccount(REPEATER, 2);
  EXPECT_EQ(refused.Status, 429);
  EXPECT_THAT(refused.Body, testing::HasSubstr("Many new players are joining"));
  // As the game tells the player: the next free place would go to the flood.
  EXPECT_EQ(RetryAfter(refused), 60) << "within a minute the bound is whole again";

  EXPECT_EQ(newAccount(FIRST_NEWCOMER, 0).ErrorCode(), 0);
  EXPECT_EQ(newAccount(FIRST_NEWCOMER + 1, 0).ErrorCode(), 0);
  ApiClient late(server.Port(), FIRST_NEWCOMER + 2);
  const HttpAnswer registration =
      LogInAnswer(late, "RegisterAccount", R"({"Username": "Nils", "Password": "harbour-3"})"_json);
  EXPECT_EQ(registration.Status, 429) << "the room kept is taken too";
  EXPECT_EQ(RetryAfter(registration), 60);
  EXPECT_EQ(newAccount(REPEATER, 0).ErrorCode(), 0) << "an account that exists logs in";
}

TEST_F(Limits, AStoredEventCountIsBoundedForEachPlayer) {
  ApiClient bea = NewPlayer("Bea");
  const std::string event = R"({"EventName": "login", "Body": {"Device": "PC"}})";
  EXPECT_EQ(Codes(5, [&] { return ana.Post("WritePlayerEvent", event).ErrorCode(); }),
            (std::map<int, int>{{0, 3}, {2004, 2}}));
  EXPECT_THAT(RetryAfter(ana.Post("WritePlayerEvent", event)), AllOf(Gt(86'000), Le(86'400)))
      << "once the first is a day old";
  EXPECT_EQ(bea.Post("WritePlayerEvent", event).ErrorCode(), 0);
}

/// The bounds on what a player stores by making requests in a loop.
class StoredLimits : public ServerTest {
 protected:
  StoredLimits()
      : ServerTest({.Arguments = {"--changes-per-player-day", "4", "--tickets-per-player", "3"}}) {}
};

// Every change keeps its answer for a day: this is what bounds what a flood of them stores.
TEST_F(StoredLimits, APlayerMakesOnlySoManyChangesADayAndAResendIsStillAnswered) {
  // Noon, so that no hour ends within the test.
  server.AdvanceClock(DateTime::Parse("2040-01-02T12:00:00Z").value() - server.Now());
  ana = NewPlayer("Ana");
  const auto change = [&](int number) {
    return ana.Post("UpdateUserData", R"({"Data": {"Avatar": "fox"}})", fmt::format("change-{}", number));
  };
  EXPECT_EQ(Codes(5, [&, number = 0]() mutable { return change(number++).ErrorCode(); }),
            (std::map<int, int>{{0, 3}, {2004, 2}}))
      << "with the display name set at the start";
  EXPECT_EQ(change(0).Status, 200) << "a resend";
  EXPECT_EQ(NewPlayer("Bea").Post("UpdateUserData", R"({"Data": {"Avatar": "owl"}})").Status, 200);
  server.AdvanceClock(std::chrono::hours(23));
  const HttpAnswer refused = change(5);
  EXPECT_EQ(refused.ErrorCode(), 2004) << "within the day";
  EXPECT_THAT(RetryAfter(refused), AllOf(Gt(3'000), Le(3'600))) << "when the first hour has left the day";
  server.AdvanceClock(std::chrono::hours(1));
  EXPECT_EQ(change(6).Status, 200);
}

TEST_F(StoredLimits, LogInsInALoopKeepOnlyTheLatestSessionsOfAPlayer) {
  ApiClient bea = NewPlayer("Bea");
  std::deque<ApiClient> devices;
  for (int login = 0; login < 6; ++login)
    devices.emplace_back(server.Port()).LogIn("device-of-Ana");
  const auto isServed = [](ApiClient& device) { return device.Post("GetAccountInfo", "{}").Status == 200; };
  EXPECT_TRUE(isServed(devices.back()));
  EXPECT_FALSE(isServed(ana));
  EXPECT_EQ(std::ranges::count_if(devices, isServed), 3);
  EXPECT_TRUE(isServed(bea));
}

TEST_F(Limits, ATourStageEndsNoSoonerThanAMatchAndOnlySoOftenADay) {
  // Noon, so that no day ends within the test.
  server.AdvanceClock(DateTime::Parse("2040-01-02T12:00:00Z").value() - server.Now());
  ana = NewPlayer("Ana");
  ApiClient bea = NewPlayer("Bea");
  const auto start = [](ApiClient& player) {
    const Json tour =
        Json::Object({{"TourID", player.Run("getActiveTours")["TourInfoList"].At(0)["Tour"]["Id"]}});
    EXPECT_EQ(player.Run("startTourStage", tour), Json());
    return tour;
  };

  const auto started = std::chrono::steady_clock::now();
  Json tour = start(ana);
  EXPECT_TRUE(ana.IsRefused("finishTourStage", tour)) << "at once";
  // The server's clock runs on while it restarts with the next offset: on a slow machine a few seconds, on a
  // starved one more than this, which then decides nothing.
  constexpr auto SLACK = 10s;
  server.AdvanceClock(20s - SLACK);
  const bool isRefusedEarly = ana.IsRefused("finishTourStage", tour);
  if (std::chrono::steady_clock::now() - started < SLACK) {
    EXPECT_TRUE(isRefusedEarly) << "well before a match could have ended";
  }
  server.AdvanceClock(SLACK);
  EXPECT_FALSE(ana.IsRefused("finishTourStage", tour));
  EXPECT_TRUE(ana.IsRefused("finishTourStage", tour)) << "once for each start";

  tour = start(ana);
  server.AdvanceClock(1min);
  EXPECT_FALSE(ana.IsRefused("finishTourStage", tour));
  tour = start(ana);
  const Json beasTour = start(bea);
  server.AdvanceClock(1min);
  EXPECT_TRUE(ana.IsRefused("finishTourStage", tour)) << "two a day";
  EXPECT_FALSE(bea.IsRefused("finishTourStage", beasTour));

  server.AdvanceClock(std::chrono::days(1));
  EXPECT_FALSE(ana.IsRefused("finishTourStage", tour));
}

TEST_F(Limits, AGuesserIsSlowedWhileTheOwnerLogsInFromElsewhere) {
  ana.Call("AddUsernamePassword", CREDENTIALS);
  ApiClient guesser(server.Port(), GUESSER);
  const Json guess = R"({"Username": "Marta", "Password": "a-guess"})"_json;
  for (int attempt = 0; attempt < 5; ++attempt)
    ASSERT_EQ(guesser.LogInBy("LoginWithUsername", guess), 2003);
  const HttpAnswer resting = LogInAnswer(guesser, "LoginWithUsername", CREDENTIALS);
  EXPECT_EQ(resting.ErrorCode(), 2004);
  EXPECT_THAT(RetryAfter(resting), AllOf(Gt(0), Le(10))) << "the first rest";
  server.Start();
  EXPECT_EQ(guesser.LogInBy("LoginWithEmail", CREDENTIALS), 2004) << "after a restart too";

  for (const std::uint32_t source : {OWNER, LOOPBACK}) {
    ApiClient owner(server.Port(), source);
    EXPECT_EQ(owner.LogInBy("LoginWithUsername", CREDENTIALS), 0);
    EXPECT_EQ(owner.Id, ana.Id);
  }
}

TEST(BehindAProxy, EachPlayerIsKnownByTheAddressThatTheProxyNames) {
  constexpr std::uint32_t PROXY = GUESSER;
  TestServer server({.Arguments = {"--trusted-proxy", "127.0.0.2"}});
  ApiClient owner(server.Port(), PROXY);
  owner.ForwardedFor = "198.51.100.7";
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);

  ApiClient guesser(server.Port(), PROXY);
  guesser.ForwardedFor = "198.51.100.7, 203.0.113.9";  // The first is the guesser's own invention.
  const Json guess = R"({"Username": "Marta", "Password": "a-guess"})"_json;
  for (int attempt = 0; attempt < 5; ++attempt)
    ASSERT_EQ(guesser.LogInBy("LoginWithUsername", guess), 2003);
  EXPECT_EQ(guesser.LogInBy("LoginWithUsername", CREDENTIALS), 2004);
  // A proxy may add a header line of its own after the one that the guesser wrote.
  for (int attempt = 0; attempt < 3; ++attempt) {
    guesser.ForwardedFor = fmt::format("192.0.2.{}\r\nX-Forwarded-For: 203.0.113.9", attempt);
    EXPECT_EQ(guesser.LogInBy("LoginWithUsername", guess), 2004);
  }
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", CREDENTIALS), 0);

  ApiClient direct(server.Port(), OWNER);
  direct.ForwardedFor = "203.0.113.9";  // Believed from the proxy only.
  EXPECT_EQ(direct.LogInBy("LoginWithUsername", CREDENTIALS), 0);
}

TEST(LoginFlood, OneAddressLogsInOnlySoOftenAndAnotherIsServed) {
  TestServer server(
      {.Arguments = {"--logins-per-address-minute", "3", "--passwords-per-address-minute", "1"}});
  const Json device = R"({"CustomId": "device-of-Ana", "CreateAccount": true})"_json;
  const auto logIn = [&](std::uint32_t source) {
    return ApiClient(server.Port(), source).LogInBy("LoginWithCustomId", device);
  };
  EXPECT_EQ(Codes(5, [&] { return logIn(GUESSER); }), (std::map<int, int>{{0, 3}, {2004, 2}}));
  ApiClient guesser(server.Port(), GUESSER);
  EXPECT_THAT(RetryAfter(LogInAnswer(guesser, "LoginWithCustomId", device)), AllOf(Gt(15), Le(20)))
      << "three a minute";
  EXPECT_EQ(LogInAnswer(guesser, "LoginWithUsername", CREDENTIALS).ErrorCode(), 1001);
  EXPECT_THAT(RetryAfter(LogInAnswer(guesser, "LoginWithUsername", CREDENTIALS)), AllOf(Gt(50), Le(60)))
      << "one password a minute";
  EXPECT_EQ(logIn(OWNER), 0);
}

TEST(PasswordFlood, ParallelRegistrationsFromOneAddressLeaveRoomForOthers) {
  TestServer server;
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);

  constexpr int FLOOD = 64;
  std::atomic<int> refused = 0;
  std::vector<std::jthread> flood;
  for (int number = 0; number < FLOOD; ++number) {
    flood.emplace_back([&, number] {
      ApiClient attacker(server.Port(), GUESSER);
      const Json body =
          Json::Object({{"Username", fmt::format("flood{}", number)}, {"Password", "password"}});
      refused += attacker.LogInBy("RegisterAccount", body) == 2004;
    });
  }
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", CREDENTIALS), 0);
  flood.clear();
  EXPECT_GE(refused, FLOOD - 20);
}

/// Log-ins sent at once, each from a thread of its own, and answered in the background: counts the answers,
/// and those whose code `counts` picks. A connection that is lost answers -1.
class BackgroundLogIns {
 public:
  struct LogIn {
    std::uint32_t Source;
    std::string Operation;
    Json Body;
  };

  BackgroundLogIns(int port, std::vector<LogIn> logIns, std::function<bool(int code)> counts) {
    for (auto& logIn : logIns) {
      senders.emplace_back([this, port, counts, logIn = std::move(logIn)] {
        int code = -1;
        try {
          code = ApiClient(port, logIn.Source).LogInBy(logIn.Operation, logIn.Body);
        } catch (const ConnectionLost&) {
        }
        counted += counts(code);
        ++answered;
        answered.notify_all();
      });
    }
  }

  int Answered() const { return answered; }
  void WaitForAnswers(int count) const {
    for (int seen = answered; seen < count; seen = answered)
      answered.wait(seen);
  }
  /// Waits for all.
  int Counted() {
    senders.clear();
    return counted;
  }

 private:
  std::atomic<int> answered = 0;
  std::atomic<int> counted = 0;
  std::vector<std::jthread> senders;
};

/// Registrations from several addresses, each below its bound; counts those refused.
std::vector<BackgroundLogIns::LogIn> Registrations(int addresses, int eachAddress) {
  constexpr std::uint32_t FIRST_ADDRESS = 0x7F000101;  // 127.0.1.1
  std::vector<BackgroundLogIns::LogIn> logIns;
  for (int address = 0; address < addresses; ++address) {
    const std::uint32_t source = FIRST_ADDRESS + address;
    for (int number = 0; number < eachAddress; ++number) {
      logIns.push_back({source, "RegisterAccount",
                        Json::Object({{"Username", fmt::format("flood{}_{}", source & 0xFF, number)},
                                      {"Password", "password"}})});
    }
  }
  return logIns;
}

class RegistrationFlood : public BackgroundLogIns {
 public:
  RegistrationFlood(int port, int addresses, int eachAddress)
      : BackgroundLogIns(port, Registrations(addresses, eachAddress), [](int code) { return code != 0; }) {}
  /// Waits for all.
  int Refused() { return Counted(); }
};

constexpr int FLOOD_ADDRESSES = 8;
constexpr int FLOOD_EACH = 8;
// Answers of a flood that a request waits for no turn of, as counted by a client on a busy machine.
constexpr int ANSWERS_UNDER_WAY = 4;

// A hash takes long, so the order of the answers shows what waits for what: in one queue in the order of
// arrival, both would wait for most of the flood. The flood's answers are counted as they arrive, so a few
// more than the server made them wait for may be counted on a busy machine: those under way or on their
// way back as a request is sent, and those that end while it is on its way.
TEST(PasswordFlood, ALogInWaitsForNoRegistrationAndANewcomerOnlyForATurnOfEachAddress) {
  TestServer server({.Arguments = {"--password-workers", "2",  // And one for new passwords.
                                   "--new-accounts-per-minute", "0"}});
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);

  RegistrationFlood flood(server.Port(), FLOOD_ADDRESSES, FLOOD_EACH);
  flood.WaitForAnswers(2);  // All have come, and nearly all wait.
  int before = flood.Answered();
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", CREDENTIALS), 0);
  EXPECT_LE(flood.Answered() - before, ANSWERS_UNDER_WAY) << "while the owner logged in";

  before = flood.Answered();
  ApiClient newcomer(server.Port(), GUESSER);
  EXPECT_EQ(newcomer.LogInBy("RegisterAccount", R"({"Username": "Nils", "Password": "harbour-3"})"_json), 0);
  EXPECT_LE(flood.Answered() - before, FLOOD_ADDRESSES + ANSWERS_UNDER_WAY)
      << "while the newcomer registered, with " << FLOOD_ADDRESSES * FLOOD_EACH - before
      << " of the flood waiting";
  EXPECT_EQ(flood.Refused(), 0) << "each address is within its bound, and all are served in the end";
}

// Wrong passwords for an existing account, each address within its bound, fill the queue of log-ins: the
// backlog makes room for a log-in from an address that has none waiting, which used to be refused as busy.
TEST(PasswordFlood, WrongPasswordsFromManyAddressesLeaveRoomForALogIn) {
  TestServer server({.Arguments = {"--password-workers", "2", "--free-password-attempts", "0"}});
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);

  constexpr int ADDRESSES = 8;
  constexpr int EACH = 20;  // The bound of an address.
  constexpr std::uint32_t FIRST_ADDRESS = 0x7F000101;
  std::mutex mutex;
  std::condition_variable answered;
  std::vector<HttpAnswer> refusals;
  std::vector<std::jthread> flood;
  for (int index = 0; index < ADDRESSES * EACH; ++index) {
    flood.emplace_back([&, source = FIRST_ADDRESS + index % ADDRESSES] {
      ApiClient guesser(server.Port(), source);
      const HttpAnswer answer =
          LogInAnswer(guesser, "LoginWithUsername", R"({"Username": "Marta", "Password": "a-guess"})"_json);
      const std::scoped_lock lock(mutex);
      if (answer.ErrorCode() != 2003) refusals.push_back(answer);
      answered.notify_all();
    });
  }
  {
    std::unique_lock lock(mutex);
    answered.wait(lock, [&] { return !refusals.empty(); });  // The queue is full.
  }
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", CREDENTIALS), 0);
  flood.clear();
  for (const HttpAnswer& refusal : refusals) {
    EXPECT_EQ(refusal.ErrorCode(), 1123);
    EXPECT_EQ(RetryAfter(refusal), 1);
  }
}

// Addresses that have given a wrong password wait behind those that have not: the owner's log-in waits for
// the checks that run when it comes, and not for a turn of each guessing address, which in one fair queue
// took many seconds beside a hundred of them.
TEST(PasswordFlood, ALogInWaitsForNoTurnOfTheAddressesWhoseGuessesFailed) {
  constexpr int CHECKERS = 2;
  TestServer server(
      {.Arguments = {"--password-workers", std::to_string(CHECKERS), "--free-password-attempts", "0"}});
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);

  constexpr int ADDRESSES = 12;
  constexpr int EACH = 8;
  constexpr std::uint32_t FIRST_ADDRESS = 0x7F000101;
  const Json guess = R"({"Username": "Marta", "Password": "a-guess"})"_json;
  for (int address = 0; address < ADDRESSES; ++address) {
    ASSERT_EQ(ApiClient(server.Port(), FIRST_ADDRESS + address).LogInBy("LoginWithUsername", guess), 2003);
  }
  std::atomic<int> answered = 0;
  std::atomic<int> wrong = 0;
  std::vector<std::jthread> flood;
  for (int index = 0; index < ADDRESSES * EACH; ++index) {
    flood.emplace_back([&, source = FIRST_ADDRESS + index % ADDRESSES] {
      wrong += ApiClient(server.Port(), source).LogInBy("LoginWithUsername", guess) == 2003;
      ++answered;
      answered.notify_all();
    });
  }
  for (int seen = answered; seen < CHECKERS; seen = answered)
    answered.wait(seen);  // All have come, and nearly all wait.
  const int before = answered;
  // The account is guessed at, so only the proof of an earlier log-in, which the game sends, takes the owner
  // out of the line of guesses.
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", WithDeviceToken(CREDENTIALS, owner.DeviceToken)), 0);
  EXPECT_LE(answered - before, CHECKERS + 1) << "while the owner logged in";
  flood.clear();
  EXPECT_EQ(wrong, ADDRESSES * EACH) << "each address is within its bound, and all are checked in the end";
}

const Json GUESS_AT_MARTA = R"({"Username": "Marta", "Password": "a-guess"})"_json;

/// One wrong password, by default for Marta, from each of so many addresses that had never asked; counts
/// those refused as wrong.
std::vector<BackgroundLogIns::LogIn> FreshAddressGuesses(int addresses, const Json& guess) {
  constexpr std::uint32_t FIRST_ADDRESS = 0x7F010001;  // 127.1.0.1
  std::vector<BackgroundLogIns::LogIn> logIns;
  for (int address = 0; address < addresses; ++address) {
    logIns.push_back({FIRST_ADDRESS + address, "LoginWithUsername", guess});
  }
  return logIns;
}

class FreshGuesses : public BackgroundLogIns {
 public:
  FreshGuesses(int port, int addresses, const Json& guess = GUESS_AT_MARTA)
      : BackgroundLogIns(port, FreshAddressGuesses(addresses, guess), [](int code) { return code == 2003; }) {
  }
  /// Waits for all.
  int Wrong() { return Counted(); }
};

constexpr int FRESH_GUESSERS = 48;

// A device that has logged in to the account before proves it with the token that it was handed, and its
// log-in goes ahead of every other check. Without it, the owner waited for a turn of each fresh address.
TEST(PasswordFlood, AnOwnersDeviceThatLoggedInBeforeWaitsForNoGuessFromFreshAddresses) {
  constexpr int CHECKERS = 2;
  TestServer server(
      {.Arguments = {"--password-workers", std::to_string(CHECKERS), "--free-password-attempts", "0"}});
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);
  const std::string firstToken = owner.DeviceToken;
  ASSERT_FALSE(firstToken.empty());

  FreshGuesses flood(server.Port(), FRESH_GUESSERS);
  flood.WaitForAnswers(CHECKERS);  // All have come, and nearly all wait.
  const int before = flood.Answered();
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", WithDeviceToken(CREDENTIALS, firstToken)), 0);
  EXPECT_LE(flood.Answered() - before, CHECKERS + 1) << "while the owner logged in";
  EXPECT_NE(owner.DeviceToken, firstToken) << "each is replaced when used";
  EXPECT_EQ(flood.Wrong(), FRESH_GUESSERS) << "all are checked in the end";
}

// A token puts one check ahead, and is spent by it: a guesser who held one for an account of its own, and
// sent it with wrong passwords from fresh addresses at once, put them all ahead of every other log-in.
TEST(PasswordFlood, OneTokenPutsOneGuessAheadHoweverOftenItIsSent) {
  constexpr int CHECKERS = 2;
  TestServer server(
      {.Arguments = {"--password-workers", std::to_string(CHECKERS), "--free-password-attempts", "0"}});
  ApiClient player(server.Port(), OWNER);
  ASSERT_EQ(player.LogInBy("RegisterAccount", CREDENTIALS), 0);
  ApiClient guesser(server.Port(), GUESSER);
  const Json own = R"({"Username": "Bea", "Password": "harbour-3"})"_json;
  ASSERT_EQ(guesser.LogInBy("RegisterAccount", own), 0);
  Json guess = own;
  guess.Set("Password", "a-guess");
  ASSERT_EQ(guesser.LogInBy("LoginWithUsername", guess), 2003) << "so the account counts as guessed";
  guess = WithDeviceToken(guess, guesser.DeviceToken);

  FreshGuesses flood(server.Port(), FRESH_GUESSERS, guess);
  flood.WaitForAnswers(1);  // All have come, and nearly all wait.
  const int before = flood.Answered();
  EXPECT_EQ(player.LogInBy("LoginWithUsername", CREDENTIALS), 0) << "from a new device";
  EXPECT_LE(flood.Answered() - before, CHECKERS + 1) << "while the player logged in";
  EXPECT_EQ(flood.Wrong(), FRESH_GUESSERS) << "all are checked in the end";
  EXPECT_EQ(guesser.LogInBy("LoginWithUsername", WithDeviceToken(own, "spent")), 0) << "its password holds";
}

// Fresh addresses that guess one account wait behind everybody else once it has been guessed at: another
// player's log-in used to wait for a turn of each of them.
TEST(PasswordFlood, GuessesAtAGuessedAccountFromFreshAddressesWaitBehindOtherLogIns) {
  constexpr int CHECKERS = 2;
  TestServer server(
      {.Arguments = {"--password-workers", std::to_string(CHECKERS), "--free-password-attempts", "0"}});
  ASSERT_EQ(ApiClient(server.Port(), OWNER).LogInBy("RegisterAccount", CREDENTIALS), 0);
  const Json bea = R"({"Username": "Bea", "Password": "harbour-3"})"_json;
  ApiClient player(server.Port(), LOOPBACK);
  ASSERT_EQ(player.LogInBy("RegisterAccount", bea), 0);
  ASSERT_EQ(ApiClient(server.Port(), GUESSER)
                .LogInBy("LoginWithUsername", R"({"Username": "marta", "Password": "a-guess"})"_json),
            2003)
      << "in any letter case";

  FreshGuesses flood(server.Port(), FRESH_GUESSERS);
  flood.WaitForAnswers(1);  // All have come, and nearly all wait.
  const int before = flood.Answered();
  EXPECT_EQ(player.LogInBy("LoginWithUsername", bea), 0);
  EXPECT_LE(flood.Answered() - before, CHECKERS + 1) << "while the other player logged in";
  EXPECT_EQ(flood.Wrong(), FRESH_GUESSERS) << "all are checked in the end";
}

// Only a live token of the account proves anything; any other is no proof, and no error, so an old game
// that sends none logs in as before.
TEST(PasswordFlood, ALogInWithAnyOtherTokenIsCheckedByItsPasswordAlone) {
  TestServer server;
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);
  const std::string spent = owner.DeviceToken;
  ASSERT_EQ(owner.LogInBy("LoginWithEmail", WithDeviceToken(CREDENTIALS, spent)), 0);
  ApiClient other(server.Port(), GUESSER);
  ASSERT_EQ(other.LogInBy("RegisterAccount", R"({"Username": "Bea", "Password": "harbour-3"})"_json), 0);

  Json numbered = CREDENTIALS;
  numbered.Set("DeviceToken", 7);
  const std::pair<const char*, Json> cases[] = {
      {"none", CREDENTIALS},
      {"a spent one", WithDeviceToken(CREDENTIALS, spent)},
      {"another account's", WithDeviceToken(CREDENTIALS, other.DeviceToken)},
      {"an overlong one", WithDeviceToken(CREDENTIALS, std::string(4'000, 'x'))},
      {"a number", numbered},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(owner.LogInBy("LoginWithUsername", body), 0);
    EXPECT_FALSE(owner.DeviceToken.empty());
  }
  Json guess = WithDeviceToken(CREDENTIALS, owner.DeviceToken);
  guess.Set("Password", "a-guess");
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", guess), 2003) << "a live token proves no password";
}

// The same flood, with as many workers as the machine gives: the order of the answers, not their time, shows
// that the log-in waited for no share of the flood, so that a loaded machine or a sanitizer, which slow both,
// does not decide the outcome. In one queue, the log-in waited for nearly all of the flood.
TEST(PasswordFlood, ALogInBesideRegistrationsFromManyAddressesWaitsForNoShareOfThemWithTheMachinesWorkers) {
  TestServer server({.Arguments = {"--new-accounts-per-minute", "0"}});
  ApiClient owner(server.Port(), OWNER);
  ASSERT_EQ(owner.LogInBy("RegisterAccount", CREDENTIALS), 0);

  RegistrationFlood flood(server.Port(), FLOOD_ADDRESSES, FLOOD_EACH);
  flood.WaitForAnswers(1);
  EXPECT_EQ(owner.LogInBy("LoginWithUsername", CREDENTIALS), 0);
  constexpr int FLOOD = FLOOD_ADDRESSES * FLOOD_EACH;
  EXPECT_LT(flood.Answered(), FLOOD / 2) << "registrations answered before the owner's log-in";
  EXPECT_EQ(flood.Refused(), 0);
}

}  // namespace
}  // namespace tarvo
