#include <fmt/core.h>

#include <algorithm>
#include <thread>

#include "base/strings.h"
#include "core/net/network_service.h"
#include "core/progression/backend_api.h"
#include "remote_match.h"
#include "server/online/battle_registry.h"
#include "server/storage/sql.h"
#include "server_test.h"
#include "siege.h"

namespace tarvo {
namespace {

constexpr int PRICE = 10;
// Each client sends as fast as the servers answer, far faster than a player may.
const TestServerOptions RICH = {.TitleData = {{"server/NewPlayer", R"({"Currencies": {"GM": 100000}})"}},
                                .Arguments = {"--player-request-burst", "0"}};

Json Replacing(const Json& tourId) {
  return Json::Object({{"OldTourID", tourId}, {"RefreshType", "Replace"}});
}

TestServerOptions Beside(const TestServer& server) {
  TestServerOptions options = RICH;
  options.Beside = &server;
  return options;
}

TEST(SharedDatabase, TwoProcessesShareSessionsAndApplyEachChangeOnceWhicheverTakesIt) {
  constexpr int SLOTS = 3;
  constexpr int REPLACEMENTS_EACH = 8;
  TestServer first(RICH);
  TestServer second(Beside(first));
  ApiClient here(first.Port());
  here.LogIn("a-device");
  ApiClient there(second.Port());
  there.Id = here.Id;
  there.Ticket = here.Ticket;
  const int startingGems = there.Balance("GM");
  const Json tours = there.Run("getActiveTours")["TourInfoList"];

  // Each replacement goes to both processes at once, under one id.
  std::vector<std::jthread> slots;
  for (int slot = 0; slot < SLOTS; ++slot) {
    slots.emplace_back([&, slot, tourId = tours.At(slot)["Tour"]["Id"]]() mutable {
      for (int count = 0; count < REPLACEMENTS_EACH; ++count) {
        const std::string requestId = fmt::format("replace-{}-{}", slot, count);
        const Json parameter = Replacing(tourId);
        std::array<Json, 2> answers;
        {
          const std::array<int, 2> ports = {first.Port(), second.Port()};
          std::vector<std::jthread> senders;
          for (const int side : {0, 1}) {
            senders.emplace_back([&, side] {
              ApiClient client(ports[side]);
              client.Ticket = here.Ticket;
              try {
                answers[side] = client.Run("replaceActiveTour", parameter, requestId);
              } catch (const std::exception& error) {
                ADD_FAILURE() << requestId << " failed on one process: " << error.what();
              }
            });
          }
        }
        EXPECT_EQ(answers[0], answers[1]);
        tourId = answers[0]["Tour"]["Id"];
      }
    });
  }
  slots.clear();

  EXPECT_EQ(here.Balance("GM"), startingGems - PRICE * (SLOTS * REPLACEMENTS_EACH - 1));  // One was free.
  EXPECT_EQ(first.Log(), "");
  EXPECT_EQ(second.Log(), "");
}

TEST(SharedDatabase, ChangesToOnePlayerThroughBothProcessesAtOnceLoseNothing) {
  constexpr int SLOTS = 3;
  constexpr int REPLACEMENTS_EACH = 12;
  TestServer first(RICH);
  TestServer second(Beside(first));
  ApiClient ana(first.Port());
  ana.LogIn("a-device");
  const int startingGems = ana.Balance("GM");
  const Json tours = ana.Run("getActiveTours")["TourInfoList"];

  // Every slot replaces its own tour, which lies in one record of the player with the others, taking turns
  // between the processes: each change reads what the others wrote, at the same moment, elsewhere.
  std::array<Json, SLOTS> lastIds;
  std::vector<std::jthread> slots;
  for (int slot = 0; slot < SLOTS; ++slot) {
    slots.emplace_back([&, slot] {
      const std::array<int, 2> ports = {first.Port(), second.Port()};
      Json tourId = tours.At(slot)["Tour"]["Id"];
      try {
        for (int count = 0; count < REPLACEMENTS_EACH; ++count) {
          ApiClient client(ports[(slot + count) % 2]);
          client.Ticket = ana.Ticket;
          tourId = client.Run("replaceActiveTour", Replacing(tourId))["Tour"]["Id"];
        }
      } catch (const std::exception& error) {
        ADD_FAILURE() << "slot " << slot << ": " << error.what();
      }
      lastIds[slot] = tourId;
    });
  }
  slots.clear();

  const Json held = ana.Run("getActiveTours")["TourInfoList"];
  std::vector<Json> heldIds;
  for (const Json& tour : held.AsArray())
    heldIds.push_back(tour["Tour"]["Id"]);
  for (const Json& lastId : lastIds)
    EXPECT_NE(std::ranges::find(heldIds, lastId), heldIds.end()) << lastId.Dump() << " was lost";
  EXPECT_EQ(ana.Balance("GM"), startingGems - PRICE * (SLOTS * REPLACEMENTS_EACH - 1));  // One was free.
  EXPECT_EQ(first.Log(), "");
  EXPECT_EQ(second.Log(), "");
}

/// Pays to replace one tour again and again through the besieged process. A request that it does not answer
/// is sent again to the steady one, and every answer once more to the other, under the same id. Returns the
/// number of payments.
int Spend(Siege& siege, const std::string& ticket, int steadyPort, Json tourId, int spenderNumber,
          std::atomic<int>& takenOver) {
  ApiClient besieged(siege.Port);
  ApiClient steady(steadyPort);
  besieged.Ticket = steady.Ticket = ticket;
  int life = 0;
  for (int sent = 0;; ++sent) {
    const std::string requestId = fmt::format("spender-{}-{}", spenderNumber, sent);
    const auto send = [&](ApiClient& client) {
      return client.Run("replaceActiveTour", Replacing(tourId), requestId);
    };
    std::optional<Json> answer;
    try {
      answer = send(besieged);
    } catch (const ConnectionLost&) {
      ++takenOver;
      answer = send(steady);
    }
    EXPECT_EQ(send(steady), *answer);
    EXPECT_EQ(siege.Send(besieged, life, "replaceActiveTour", Replacing(tourId), requestId), *answer);
    tourId = (*answer)["Tour"]["Id"];
    if (siege.Answered()) return sent + 1;
  }
}

TEST(SharedDatabase, KillsOfOneProcessWithResendsToTheOtherLoseAndDoubleNoPayment) {
  constexpr int KILLS = 20;
  constexpr int SLOTS = 3;
  TestServer steady(RICH);
  TestServer besieged(Beside(steady));
  ApiClient ana(steady.Port());
  ana.LogIn("a-device");
  const int startingGems = ana.Balance("GM");
  const Json tours = ana.Run("getActiveTours")["TourInfoList"];

  Siege siege{.Port = besieged.Port()};
  std::atomic<int> payments = 0;
  std::atomic<int> takenOver = 0;
  std::vector<std::jthread> spenders;
  for (int slot = 0; slot < SLOTS; ++slot) {
    spenders.emplace_back([&, slot, tourId = tours.At(slot)["Tour"]["Id"]] {
      payments += Spend(siege, ana.Ticket, steady.Port(), tourId, slot, takenOver);
    });
  }
  SeededRandom random(20);
  siege.Besiege(besieged, random, KILLS);
  spenders.clear();

  RecordProperty("payments", payments);
  RecordProperty("taken_over", takenOver);
  EXPECT_GT(takenOver, 0) << "no request was cut off by a kill";
  EXPECT_EQ(ana.Balance("GM"), startingGems - PRICE * (payments - 1));  // One was free.
  EXPECT_EQ(steady.Log(), "");
}

// SQLite's own shell, which an operator may run on the file beside a running server.
constexpr const char* SQLITE_SHELL = "/usr/bin/sqlite3";

/// Counts the stored answers through SQLite's shell, at that address of the file, and returns what it says.
std::string CountAnswers(const std::string& file) {
  ChildProcess shell(SQLITE_SHELL, {"-cmd", ".timeout 10000", file, "SELECT count(*) FROM answers"});
  const std::string line = shell.ReadLine(/*timeoutSeconds=*/60).value_or("");
  EXPECT_EQ(shell.Wait(), 0) << file;
  return line;
}

// Whatever opens the file beside a busy server, the shell for reading or writing, the operator's commands
// (gifts, ends of terms and of seasons) or a second server, leaves it serving, and each change that it
// answered stays.
TEST(SharedDatabase, OtherProgramsOnTheFileLeaveABusyServerServingAndEveryAnsweredChange) {
  constexpr int WRITERS = 4;
  constexpr int ROUNDS = 8;
  TestServerOptions options = RICH;
  options.InFile = true;
  TestServer server(options);
  std::array<ApiClient, WRITERS> players = {ApiClient(server.Port()), ApiClient(server.Port()),
                                            ApiClient(server.Port()), ApiClient(server.Port())};
  std::array<std::string, WRITERS> lastAnswered;
  std::atomic<bool> isDone = false;
  std::vector<std::jthread> writers;
  for (int number = 0; number < WRITERS; ++number) {
    players[number].LogIn(fmt::format("writing-device-{}", number));
    writers.emplace_back([&, number] {
      try {
        for (int count = 0; !isDone; ++count) {
          const std::string value = fmt::format("value-{}", count);
          players[number].Call("UpdateUserData",
                               Json::Object({{"Data", Json::Object({{"Language", value}})}}));
          lastAnswered[number] = value;
        }
      } catch (const std::exception& error) {
        ADD_FAILURE() << "writer " << number << ": " << error.what();
      }
    });
  }

  const std::string file = (server.DataDirectory() / "tarvo.db").string();
  for (int round = 0; round < ROUNDS; ++round) {
    SCOPED_TRACE(round);
    EXPECT_NE(CountAnswers(file), "");
    EXPECT_NE(CountAnswers("file:" + file + "?mode=ro"), "");
    if (round < WRITERS) {
      EXPECT_EQ(server.Gift({players[round].Id, "GD=5"}), 0);
    }
    EXPECT_EQ(server.End(round % 2 == 0 ? "term" : "season"), 0);
  }
  {
    TestServer second(Beside(server));
    ApiClient there(second.Port());
    there.LogIn("device-of-the-second-process");
    EXPECT_EQ(second.Stop(), 0) << second.Log();
  }
  isDone = true;
  writers.clear();

  for (int number = 0; number < WRITERS; ++number) {
    EXPECT_EQ(players[number].Stored("Language").AsString(), lastAnswered[number]) << number;
  }
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_EQ(server.Log(), "");
}

// Another program that holds the file's write lock for longer than the server waits for it, as an operator's
// open transaction in SQLite's shell does, makes the server's changes wait and be answered as a moment's
// outage, which players try again; once the lock is given back, they are taken as before.
TEST(SharedDatabase, AChangeThatAnotherProgramsWriteLockHoldsUpIsAnsweredAsUnavailableUntilItEnds) {
  TestServerOptions options = RICH;
  options.InFile = true;
  TestServer server(options);
  ApiClient ana(server.Port());
  ana.LogIn("device-of-ana");
  ana.Call("UpdateUserData", R"({"Data": {"Language": "Spanish"}})"_json);

  auto holder = std::make_unique<Sql>((server.DataDirectory() / "tarvo.db").string());
  holder->Begin(SqlTransaction::Write);
  const HttpAnswer held = ana.Post("UpdateUserData", R"({"Data": {"Language": "French"}})");
  EXPECT_EQ(held.Status, 503) << held.Body;
  EXPECT_NE(held.Field("Retry-After"), "");
  holder.reset();

  ana.Call("UpdateUserData", R"({"Data": {"Language": "French"}})"_json);
  EXPECT_EQ(ana.Stored("Language"), "French");
  EXPECT_EQ(server.Stop(), 0);
  EXPECT_NE(server.Log().find("locked by another program"), std::string::npos) << server.Log();
}

std::unique_ptr<ChatClient> GoOnline(const TestServer& server, ApiClient& player) {
  auto device = std::make_unique<ChatClient>(server.Port());
  const Json token = player.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}))["Token"];
  device->Send(Json::Object({{"type", "auth"}, {"username", player.Id}, {"token", token}}));
  EXPECT_EQ(device->Receive()["type"], "connected");
  device->Send(R"({"type": "setStatus", "status": 2})"_json);
  return device;
}

Json Line(const ApiClient& addressee, std::string_view text) {
  return Json::Object({{"type", "private"}, {"to", addressee.Id}, {"message", text}});
}

/// Logs in Ana and Bea, each through their own process, and makes them friends.
void MakeFriends(ApiClient& ana, ApiClient& bea) {
  for (const auto& [player, name] : {std::pair{&ana, "Ana"}, std::pair{&bea, "Bea"}}) {
    player->LogIn(fmt::format("device-of-{}", name));
    player->Call("UpdateDisplayName", Json::Object({{"DisplayName", name}}));
  }
  ana.Run("requestFriend", Json::Object({{"FriendPlayFabId", bea.Id}}));
  bea.Run("acceptFriendRequest", Json::Object({{"FriendPlayFabId", ana.Id}}));
}

TEST(SharedDatabaseOnPostgreSQL, ChatLinesAndPresenceReachAFriendOnTheOtherProcess) {
  TestServer first;
  ASSERT_TRUE(first.Database().IsPostgres()) << NEEDS_POSTGRESQL;
  TestServer second({.Beside = &first});
  ApiClient ana(first.Port());
  ApiClient bea(second.Port());
  MakeFriends(ana, bea);

  const auto anaChat = GoOnline(first, ana);
  anaChat->Send(Json::Object({{"type", "addFriends"}, {"users", Json::Array({bea.Id})}}));
  EXPECT_EQ(anaChat->Receive(), Json::Object({{"type", "status"}, {"user", bea.Id}, {"status", 0}}));
  auto beaChat = GoOnline(second, bea);
  EXPECT_EQ(anaChat->Receive(), Json::Object({{"type", "status"}, {"user", bea.Id}, {"status", 2}}));
  beaChat->Send(Json::Object({{"type", "addFriends"}, {"users", Json::Array({ana.Id})}}));
  EXPECT_EQ(beaChat->Receive(), Json::Object({{"type", "status"}, {"user", ana.Id}, {"status", 2}}));

  anaChat->Send(Line(bea, "hola"));
  EXPECT_EQ(anaChat->Receive()["message"], "hola");
  const Json heard = beaChat->Receive();
  EXPECT_EQ(heard["sender"], ana.Id);
  EXPECT_EQ(heard["message"], "hola");
  beaChat->Send(Line(ana, "hi"));
  EXPECT_EQ(beaChat->Receive()["message"], "hi");
  EXPECT_EQ(anaChat->Receive()["message"], "hi");

  // The database carries less between processes than a chat frame holds: a line must reach the friend on
  // the other process whole, or be refused to its sender, never only echoed.
  const std::string longest(6000, 'a');
  const std::string quoted(3000, '"');
  anaChat->Send(Line(bea, longest));
  EXPECT_EQ(anaChat->Receive()["message"], longest);
  EXPECT_EQ(beaChat->Receive()["message"], longest);
  anaChat->Send(Line(bea, quoted));
  EXPECT_EQ(anaChat->Receive(), Json::Object({{"type", "error"}, {"message", "message too long"}}));
  anaChat->Send(Line(bea, "again"));
  EXPECT_EQ(anaChat->Receive()["message"], "again");
  EXPECT_EQ(beaChat->Receive()["message"], "again");

  beaChat.reset();
  EXPECT_EQ(anaChat->Receive(), Json::Object({{"type", "status"}, {"user", bea.Id}, {"status", 0}}));
  EXPECT_EQ(first.Log(), "");
  EXPECT_EQ(second.Log(), "");
}

/// Searches through the player's own process, and returns the link to the match server.
std::shared_ptr<BattleClient> Search(tarvocore::NetworkService& network, ApiClient& player) {
  const auto offer = Matchmake(player, "mm");
  const auto link = BattleClient::Connect(network, offer.ServerPort);
  EXPECT_TRUE(link->Authorize(offer.Ticket));
  link->Say(tarvocore::MessageCode::MatchmakeRequest);
  return link;
}

/// Wins and losses, as the player's own process has them.
std::array<int, 2> Record(ApiClient& player) {
  const auto statistics =
      FromJson<std::vector<tarvocore::StatisticValue>>(player.Call("GetPlayerStatistics").At("Statistics"));
  return {tarvocore::GetStatistic(statistics, "wins"), tarvocore::GetStatistic(statistics, "losses")};
}

struct Seated {
  BattleLinks Links;
  std::array<tarvocore::PlayerLoadout, 2> Loadouts;
};

/// Has the two search, each through their own process, and seats them in the room to which they are sent,
/// which must be on the battle server at that port.
Seated Seat(tarvocore::NetworkService& network, ApiClient& ana, ApiClient& bea, int battlePort) {
  using enum tarvocore::MessageCode;
  const BattleLinks searches = {Search(network, ana), Search(network, bea)};
  std::array<tarvocore::PacketPtr, 2> sentOn;
  for (const int side : {0, 1}) {
    sentOn[side] = searches[side]->Await(MatchmakeResponse);
  }
  EXPECT_THAT(sentOn[0]->Bytes(), testing::ElementsAreArray(sentOn[1]->Bytes())) << "one room for both";
  EXPECT_EQ(sentOn[0]->PopString(), "127.0.0.1");
  EXPECT_EQ(ParseInt(sentOn[0]->PopString()), battlePort);
  const int roomTicket = sentOn[0]->PopInt32();

  Seated seated;
  for (const int side : {0, 1}) {
    ApiClient& player = side == 0 ? ana : bea;
    seated.Links[side] = BattleClient::Connect(network, battlePort);
    EXPECT_TRUE(seated.Links[side]->Authorize(Matchmake(player, "mm").Ticket));
    seated.Links[side]->Say(BattleInfoRequest, roomTicket);
  }
  for (const int side : {0, 1}) {
    const auto info = seated.Links[side]->Await(BattleInfoResponse);
    EXPECT_EQ(info->PopString(), (side == 0 ? bea : ana).Id);
    for (int field = 0; field < 3; ++field) {
      info->PopString();
    }
    info->PopInt32();
    seated.Loadouts[side] = tarvocore::PlayerLoadout::CreateFromPacket(*info);
  }
  return seated;
}

/// At the machine's speed, which the battle server must allow. Returns the winner's side.
int PlayOut(const Seated& seated) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  return PlayOut(seated.Links, seated.Loadouts, [&](const std::function<bool()>& holds) {
    while (!holds()) {
      ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the match did not end";
    }
  });
}

TEST(SharedDatabase, PlayersOfTwoProcessesBecomeFriendsChatAndPlayARankedMatchOnABattleServerOfItsOwn) {
  using enum tarvocore::MessageCode;
  const TestServerOptions backendOnly = {.Private = false, .Arguments = {"--role", "backend"}};
  // The computers play far faster than people may.
  TestServer battles({.Private = false,
                      .Arguments = {"--role", "battle", "--messages-per-second", "1000000"},
                      .FastMatches = true});
  TestServerOptions options = backendOnly;
  options.Beside = &battles;
  TestServer first(options);
  TestServer second(options);
  ApiClient ana(first.Port());
  ApiClient bea(second.Port());
  MakeFriends(ana, bea);
  if (battles.Database().IsPostgres()) {
    const auto anaChat = GoOnline(first, ana);
    const auto beaChat = GoOnline(second, bea);
    anaChat->Send(Line(bea, "a match?"));
    EXPECT_EQ(anaChat->Receive()["message"], "a match?");
    EXPECT_EQ(beaChat->Receive()["message"], "a match?");
  }

  tarvocore::NetworkService network;
  const Seated match = Seat(network, ana, bea, battles.Port());
  const int winner = PlayOut(match);
  for (const int side : {0, 1}) {
    match.Links[side]->Await(GameResultResponse);
  }
  EXPECT_EQ(Record(winner == 0 ? ana : bea), (std::array{1, 0}));
  EXPECT_EQ(Record(winner == 0 ? bea : ana), (std::array{0, 1}));
  for (const TestServer* server : {&battles, &first, &second}) {
    EXPECT_EQ(server->Log(), "");
  }
}

TEST(SharedDatabase, ABattleServerThatDiesEndsItsMatchesWithNoResultAndIsPassedOverOnceSilent) {
  using enum tarvocore::MessageCode;
  const std::vector<std::string> battleOnly = {"--role", "battle", "--messages-per-second", "1000000"};
  TestServer dying({.Private = false, .Arguments = battleOnly});
  TestServer backend({.Private = false, .Arguments = {"--role", "backend"}, .Beside = &dying});
  ApiClient ana(backend.Port());
  ApiClient bea(backend.Port());
  ana.LogIn("device-of-ana");
  bea.LogIn("device-of-bea");

  tarvocore::NetworkService network;
  const Seated doomed = Seat(network, ana, bea, dying.Port());
  for (const auto& link : doomed.Links) {
    link->Say(BattleStartRequest, false);
  }
  for (const auto& link : doomed.Links) {
    link->Await(BattleStartResponse);
  }
  dying.Kill();
  for (const auto& link : doomed.Links) {
    EXPECT_THAT(link->AwaitEnd(), testing::Not(testing::Contains(105)));
  }
  EXPECT_EQ(Record(ana), (std::array{0, 0}));
  EXPECT_EQ(Record(bea), (std::array{0, 0}));

  // The dead server had far more room than this one, but has been silent for longer than is allowed.
  std::vector<std::string> small = battleOnly;
  small.insert(small.end(), {"--capacity", "4"});
  TestServer spare({.Private = false, .Arguments = small, .FastMatches = true, .Beside = &dying});
  const auto silence = std::chrono::seconds(static_cast<int>(BattleRegistry::SILENCE_SECONDS) + 1);
  backend.AdvanceClock(silence);
  spare.AdvanceClock(silence);
  const Seated replay = Seat(network, ana, bea, spare.Port());
  const int winner = PlayOut(replay);
  replay.Links[winner]->Await(GameResultResponse);
  EXPECT_EQ(Record(winner == 0 ? ana : bea), (std::array{1, 0}));
  EXPECT_EQ(backend.Log(), "");
  EXPECT_EQ(spare.Log(), "");
}

}  // namespace
}  // namespace tarvo
