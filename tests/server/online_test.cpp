#include <gmock/gmock.h>

#include <atomic>
#include <deque>
#include <memory>
#include <set>
#include <thread>

#include "base/files.h"
#include "base/manual_clock.h"
#include "base/random_source.h"
#include "base/strings.h"
#include "core/progression/backend_error.h"
#include "core/progression/season.h"
#include "core/rules/friend_ticket.h"
#include "remote_match.h"
#include "server/backend.h"
#include "server/battle/ranked_result.h"
#include "server/functions/standing.h"
#include "server/match/pairing.h"
#include "server/match/search_table.h"
#include "server/server.h"
#include "support/api_client.h"
#include "support/idle_threads.h"
#include "support/manual_time.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

using tarvocore::Packet;
using tarvocore::PlayerLoadout;
using testing::_;
using testing::Contains;
using testing::ElementsAre;
using testing::Gt;
using testing::IsEmpty;
using testing::Not;
using enum tarvocore::MessageCode;
using Link = std::shared_ptr<BattleClient>;
using Links = std::array<Link, 2>;

TEST(Pairing, WidensWithTheWaitAndNeverPairsAnAccountWithItself) {
  using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  const struct {
    const char* name;
    std::vector<Seeker> seekers;
    Pairs expected;
    std::set<std::pair<std::string, std::string>> justMet = {};
  } cases[] = {
      {"the nearest", {{"a", 500}, {"b", 550}, {"c", 490}, {"d", 560}}, {{0, 2}, {1, 3}}},
      {"too far apart, for now", {{"a", 500}, {"b", 600}}, {}},
      {"near enough after a while", {{"a", 500, 3}, {"b", 600, 2}}, {{0, 1}}},
      {"newcomers keep to themselves", {{"a", 290, 5}, {"b", 310, 5}}, {}},
      {"in the end, anybody", {{"a", 0, 11}, {"b", 9000, 10}}, {{0, 1}}},
      {"one account on two devices", {{"a", 0, 99}, {"a", 0, 99}}, {}},
      {"and others beside it", {{"a", 0, 99}, {"a", 0, 99}, {"b", 0, 99}, {"c", 0, 99}}, {{0, 2}}},
      {"two who just met, alone", {{"a", 0, 99}, {"b", 0, 99}}, {{0, 1}}, {{"a", "b"}}},
      {"kept apart while another searches",
       {{"b", 0, 99}, {"a", 0, 99}, {"c", 9000, 99}},
       {{0, 2}},
       {{"a", "b"}}},
      {"even one out of reach for now", {{"a", 500}, {"b", 500}, {"c", 900}}, {}, {{"a", "b"}}},
      {"alone but on two devices", {{"a", 0, 99}, {"b", 0, 99}, {"b", 0, 99}}, {{0, 1}}, {{"a", "b"}}},
      {"three who have all just met",
       {{"a", 0, 99}, {"b", 0, 99}, {"c", 0, 99}},
       {{0, 1}},
       {{"a", "b"}, {"a", "c"}, {"b", "c"}}},
  };
  for (const auto& [name, seekers, expected, justMet] : cases) {
    EXPECT_EQ(PairSeekers(seekers, justMet), expected) << name;
  }
}

// A round of pairing that failed is tried again whole, and one whose commit had no answer may have been made
// all the same: its searches, entered again, are each kept once, rather than failing that round and every
// later one of the match server.
TEST(Pairing, ASearchEnteredAgainAfterARoundThatMayHaveBeenMadeIsKeptOnce) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  const DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
  const SearchTable::Search search{
      .Id = "s1", .MatchServer = "m1", .PlayerId = "ana", .Points = 500, .Start = now};
  for (int round = 0; round < 2; ++round) {
    database.Write([&](Sql& sql) {
      SearchTable::Beat(sql, "m1", now);
      SearchTable::Add(sql, search);
    });
  }
  database.Read([&](Sql& sql) { EXPECT_EQ(SearchTable::Unpaired(sql, now).size(), 1); });
}

/// The whole server in this process, on a clock that only the test moves, with the database of the run.
class OnlineTest : public testing::Test, public ManualTime {
 protected:
  OnlineTest() {
    Start({.Capacity = 32, .MessagesPerSecond = 1'000'000});
    Befriend(*ana, *ben);
  }

  ServerSettings Settings(const OnlineSettings& limits, ServerRole role = ServerRole::All) const {
    return {.Role = role,
            .DataDirectory = folder.Path(),
            .Database = database.Address(),
            .TitleDataDirectory = AssetSources() / "title_data",
            .Port = 0,
            .Online = limits,
            .Limits = playerLimits};
  }

  void Start(const OnlineSettings& limits, ServerRole role = ServerRole::All) {
    server.reset();
    server.emplace(Settings(limits, role), clock);
    ana.emplace(LogIn("Ana"));
    ben.emplace(LogIn("Ben"));
  }

  ApiClient LogIn(const std::string& name) {
    ApiClient player(server->Port());
    player.LogIn("device-of-" + name);
    player.Call("UpdateDisplayName", Json::Object({{"DisplayName", name}}));
    return player;
  }

  static void Befriend(ApiClient& one, ApiClient& other) {
    one.Run("requestFriend", Json::Object({{"FriendPlayFabId", other.Id}}));
    other.Run("acceptFriendRequest", Json::Object({{"FriendPlayFabId", one.Id}}));
  }

  /// By the test's own network threads unless `via` gives others.
  Link Join(ApiClient& player, std::string_view mode, tarvocore::NetworkService* via = nullptr) {
    const auto offer = Matchmake(player, mode);
    const Link link = BattleClient::Connect(via ? *via : network, offer.ServerPort);
    EXPECT_TRUE(link->Authorize(offer.Ticket));
    return link;
  }

  Link Present(ApiClient& player, int roomTicket, tarvocore::NetworkService* via = nullptr) {
    const Link link = Join(player, "friendly", via);
    link->Say(BattleInfoRequest, roomTicket);
    return link;
  }

  struct Room {
    int Ticket = 0;
    int Port = 0;
  };

  /// Has the match server pair Ana and Ben, and returns where their room is.
  Room FindRoom() {
    const Links searches = {Join(*ana, "mm"), Join(*ben, "mm")};
    for (const Link& search : searches) {
      search->Say(MatchmakeRequest);
    }
    tarvocore::PacketPtr answer;
    UntilTimersBringIt([&] { return (answer = searches[0]->Poll()) != nullptr; });
    EXPECT_EQ(answer->PopMessageCode(), MatchmakeResponse);
    EXPECT_EQ(answer->PopString(), "127.0.0.1");
    const int port = ParseInt(answer->PopString()).value_or(0);
    const int ticket = answer->PopInt32();
    EXPECT_THAT(searches[1]->Await(MatchmakeResponse)->Bytes(), testing::ElementsAreArray(answer->Bytes()));
    return {.Ticket = ticket, .Port = port};
  }

  /// The same on the one battle server, and returns the room ticket.
  int FindEachOther() {
    const Room room = FindRoom();
    EXPECT_EQ(room.Port, Matchmake(*ana, "friendly").ServerPort);
    return room.Ticket;
  }

  /// At the battle server where the room is.
  Link PresentAt(ApiClient& player, const Room& room) {
    const Link link = BattleClient::Connect(network, room.Port);
    EXPECT_TRUE(link->Authorize(Matchmake(player, "friendly").Ticket));
    link->Say(BattleInfoRequest, room.Ticket);
    return link;
  }

  /// Ana's link may run on network threads of its own.
  Links Meet(int roomTicket, tarvocore::NetworkService* anasNetwork = nullptr) {
    return Seat({Present(*ana, roomTicket, anasNetwork), Present(*ben, roomTicket)});
  }
  Links Meet(const Room& room) { return Seat({PresentAt(*ana, room), PresentAt(*ben, room)}); }

  /// Ana's and Ben's links, which have asked for one room, once they are in it.
  Links Seat(const Links& links) {
    for (const int side : {0, 1}) {
      const auto info = links[side]->Await(BattleInfoResponse);
      EXPECT_EQ(info->PopString(), (side == 0 ? ben : ana)->Id);
      EXPECT_THAT(info->PopString(), testing::StartsWith("arena_"));
      info->PopString();
      EXPECT_EQ(info->PopString(), side == 0 ? "Ben" : "Ana");
      info->PopInt32();
      loadouts[side] = PlayerLoadout::CreateFromPacket(*info);
    }
    return links;
  }

  static void Begin(const Links& links) {
    for (const Link& link : links) {
      link->Say(BattleStartRequest, false);
    }
    for (const Link& link : links) {
      link->Await(BattleStartResponse);
    }
  }

  /// Two computers play until both have heard the game over, while the server's clock keeps pace with
  /// their frames. Returns the winner's side.
  int PlayOut(const Links& links) {
    return tarvo::PlayOut(links, loadouts, [this](const auto& holds) { Until(holds, 1.0 / 60); });
  }

  /// Ben throws the match after so many seconds, by reporting the overstacks that lose it, as a game made
  /// to lose does.
  void Throw(const Links& links, double afterSeconds) {
    Begin(links);
    Pass(afterSeconds);
    for (int overstack = 0; overstack < 6; ++overstack) {
      links[1]->Say(BoardClearedRequest);
    }
    EXPECT_EQ(links[0]->Await(GameOverResponse)->PopInt32(), 1);
  }

  /// The spins of the prize wheel that the player has won and not used.
  int SpinsOf(const ApiClient& player) const {
    Backend backend(Settings({}), clock);
    int spins = 0;
    backend.Storage.Read([&](Sql& sql) {
      spins = Player(sql, player.Id, clock.UtcNow()).Load<int>(DataScope::Internal, EARNED_WHEEL_SPINS_KEY);
    });
    return spins;
  }

  /// Points, gold, wins and losses, as the backend has them.
  static std::array<int, 4> Record(ApiClient& player) {
    const Json data = player.Run("getPlayerData");
    const auto statistics =
        FromJson<std::vector<tarvocore::StatisticValue>>(player.Call("GetPlayerStatistics").At("Statistics"));
    return {data.At("RankPoints").AsInt(), data.At("SoftCurrency").AsInt(),
            tarvocore::GetStatistic(statistics, "wins"), tarvocore::GetStatistic(statistics, "losses")};
  }

  int FriendTicket() const { return tarvocore::GetFriendMatchRoomTicket(ana->Id, ben->Id); }

  void ExpectRoomsFreed(const Links& links) {
    links[0]->Close();
    links[1]->Close();
    Until([this] { return server->RoomCount() == 0; });
  }

  TemporaryDirectory folder;
  TestDatabase database{folder.Path() / "tarvo.db"};
  PlayerLimits playerLimits;
  std::optional<Server> server;
  tarvocore::NetworkService network;
  std::optional<ApiClient> ana;
  std::optional<ApiClient> ben;
  std::array<PlayerLoadout, 2> loadouts;
};

TEST_F(OnlineTest, ARankedMatchIsStoredAsItsResultSays) {
  const int gold = Record(*ana)[1];
  const Links links = Meet(FindEachOther());
  EXPECT_EQ(loadouts[0].MainCharacterID, "vekt_01");
  const int winner = PlayOut(links);

  EXPECT_EQ(links[winner]->Await(GameResultResponse)->PopString(), "2000:2016:0:30:60:1:");
  EXPECT_EQ(links[1 - winner]->Await(GameResultResponse)->PopString(), "2000:1984:0:0:15:0:");
  EXPECT_FALSE(links[0]->HasEnded() || links[1]->HasEnded()) << "closing is left to the game";
  ExpectRoomsFreed(links);

  // Leaving after the game over changes nothing, and all of it outlasts the server.
  Start({.Capacity = 32});
  EXPECT_THAT(Record(winner == 0 ? *ana : *ben), ElementsAre(30, gold + 60, 1, 0));
  EXPECT_THAT(Record(winner == 0 ? *ben : *ana), ElementsAre(0, gold + 15, 0, 1));
  EXPECT_EQ((winner == 0 ? ana : ben)->Stored("MMR"), Json(2016));
}

TEST_F(OnlineTest, AFriendMatchStoresAndSendsNoResult) {
  const auto before = Record(*ana);
  const Links links = Meet(FriendTicket());
  PlayOut(links);
  server.reset();
  EXPECT_THAT(links[0]->AwaitEnd(), Not(Contains(106)));
  Start({.Capacity = 32});
  EXPECT_EQ(Record(*ana), before);
}

TEST_F(OnlineTest, ADropBeforeAnythingIsShownCostsNothing) {
  const auto before = Record(*ben);
  const Link alone = Present(*ana, FindEachOther());
  UntilTimersBringIt([&] { return alone->HasEnded(); });

  const Links links = Meet(FindEachOther());
  links[1]->Close();
  EXPECT_THAT(links[0]->AwaitEnd(), IsEmpty());
  ExpectRoomsFreed(links);
  EXPECT_EQ(Record(*ben), before);
}

TEST_F(OnlineTest, ALeaverOrASilentPlayerLoses) {
  playerLimits.RankedResultsPerPairDay = 0;  // They meet more often than that.
  Start({.Capacity = 32, .MessagesPerSecond = 1'000'000});
  const std::function<void(const Links&)> ways[] = {
      [](const Links& links) {  // While loading.
        links[1]->Say(VsAnimationStartRequest);
        links[1]->Close();
      },
      [](const Links& links) {  // In play.
        Begin(links);
        links[1]->Close();
      },
      [](const Links& links) {  // By a report that no board could make.
        Begin(links);
        links[1]->Say(GemExplosionRequest, 1, false, 5000, 0, 0, 0, 0, 0);
      },
      [this](const Links& links) {  // By falling silent in play.
        Begin(links);
        for (const int side : {1, 0}) {
          links[side]->Say(RoundFinalizeRequest);
          links[side]->Await(P1EndTurnResponse);
          Pass(31);
        }
      },
      [](const Links& links) {  // By a board state that no board could hold.
        Begin(links);
        links[1]->Say(BoardStateRequest, std::string(tarvocore::Constants::BOARD_STATE_MAX_BODY_SIZE, '\0'));
      },
      [this](const Links& links) {  // By never finishing to load.
        links[0]->Say(BattleStartRequest, false);
        Pass(30);
        for (const int side : {0, 1}) {
          links[side]->Say(BoardStateRequest);
          links[1 - side]->Await(BoardStateRequest);
        }
        Pass(31);
      },
  };
  const int gold = Record(*ben)[1];
  int matches = 0;
  for (const auto& leave : ways) {
    SCOPED_TRACE(++matches);
    const Links links = Meet(FindEachOther());
    leave(links);
    const auto gameOver = links[0]->Await(GameOverResponse);
    EXPECT_EQ(gameOver->PopInt32(), 1);
    EXPECT_TRUE(gameOver->PopBool());
    const auto result = Split(links[0]->Await(GameResultResponse)->PopString(), ':');
    EXPECT_EQ(Record(*ana)[0], ParseInt(result.at(3)));
    EXPECT_THAT(Record(*ben), ElementsAre(0, gold, 0, matches));
    ExpectRoomsFreed(links);
  }
}

TEST_F(OnlineTest, AnOpponentWhoFloodsBoardsAtASlowReaderNeitherDropsNorBeatsThem) {
  Start({.Capacity = 32, .MessagesPerSecond = 1'000'000, .SendQueueBytes = 64 * 1024});
  tarvocore::NetworkService anasNetwork;
  const Links links = Meet(FindEachOther(), &anasNetwork);
  // Ben sends the largest boards that are allowed, 40 seconds' worth at 110 a second, while Ana reads
  // nothing: far more than the system buffers and may wait for her, unless a newer board replaces an older.
  const std::string largest(tarvocore::Constants::BOARD_STATE_MAX_BODY_SIZE - sizeof(std::int16_t), '\0');
  for (const Link& link : links) {
    link->Say(VsAnimationStartRequest);  // From here on, whoever leaves loses.
  }
  links[0]->HoldReading(true);
  for (int board = 0; board < 40 * 110; ++board) {
    links[1]->Say(BoardStateRequest, largest);
  }
  links[1]->Say(GarbageDropRequest);
  std::optional<tarvocore::MessageCode> answer;
  Until([&] {
    if (const auto message = links[1]->Poll()) answer = message->PopMessageCode();
    return answer == P1GarbageDropResponse || answer == GameOverResponse || links[1]->HasEnded();
  });
  links[0]->HoldReading(false);
  ASSERT_EQ(answer, P1GarbageDropResponse) << "Ana was cut off, and the win is Ben's";
  links[0]->Say(GarbageDropRequest);
  links[0]->Await(P1GarbageDropResponse);

  const int winner = PlayOut(links);
  const auto result = Split(links[winner]->Await(GameResultResponse)->PopString(), ':');
  EXPECT_EQ(Record(winner == 0 ? *ana : *ben)[0], ParseInt(result.at(3)));
  ExpectRoomsFreed(links);
}

TEST_F(OnlineTest, AWinnerWhoLeavesBeforeTheResultKeepsTheWinAndOneSpin) {
  const Links links = Meet(FindEachOther());
  Begin(links);
  Pass(playerLimits.ShortestRankedMatchSeconds);
  links[1]->Close();
  links[0]->Await(GameOverResponse);
  ExpectRoomsFreed(links);

  Start({.Capacity = 32});
  EXPECT_THAT(Record(*ana), ElementsAre(30, testing::_, 1, 0));
  EXPECT_EQ(SpinsOf(*ana), 1);
  EXPECT_EQ(SpinsOf(*ben), 0);
}

// Two accounts of one player, one of which loses on purpose: at once, it wins nothing; slowly, a few times a
// day. Gold comes to the loser only from a match that earns.
TEST_F(OnlineTest, TradedWinsEarnNothingAtOnceAndOnlyAFewTimesADay) {
  const int gold = Record(*ana)[1];
  const auto throwAfter = [&](double seconds) {
    const Links links = Meet(FindEachOther());
    Throw(links, seconds);
    const std::array results = {links[0]->Await(GameResultResponse)->PopString(),
                                links[1]->Await(GameResultResponse)->PopString()};
    ExpectRoomsFreed(links);
    return results;
  };

  EXPECT_THAT(throwAfter(playerLimits.ShortestRankedMatchSeconds - 1),
              ElementsAre("2000:2000:0:0:0:0:short", "2000:1984:0:0:0:0:short"));
  EXPECT_THAT(Record(*ana), ElementsAre(0, gold, 0, 0));
  EXPECT_THAT(Record(*ben), ElementsAre(0, gold, 0, 1));
  EXPECT_EQ(SpinsOf(*ana), 0);

  // Played long enough, the next two of the day earn; the fourth earns neither of them anything.
  const double longEnough = playerLimits.ShortestRankedMatchSeconds + 1;
  EXPECT_THAT(throwAfter(longEnough), ElementsAre("2000:2015:0:29:60:1:", "1984:1969:0:0:15:0:"));
  EXPECT_THAT(throwAfter(longEnough), ElementsAre(testing::StartsWith("2015:2029:29:"), _));
  const auto ana3 = Record(*ana);
  const auto ben3 = Record(*ben);
  EXPECT_THAT(ana3, ElementsAre(Gt(29), gold + 120, 2, 0));
  EXPECT_THAT(ben3, ElementsAre(0, gold + 30, 0, 3));
  const auto fourth = throwAfter(longEnough);
  const auto unchanged = [](const std::string& result) {
    const auto fields = Split(result, ':');
    return fields.at(0) == fields.at(1) && fields.at(2) == fields.at(3) && fields.at(4) == "0" &&
           fields.at(5) == "0" && fields.at(6) == "rival";
  };
  EXPECT_TRUE(unchanged(fourth[0]) && unchanged(fourth[1])) << fourth[0] << " " << fourth[1];
  EXPECT_EQ(Record(*ana), ana3);
  EXPECT_EQ(Record(*ben), ben3);
  EXPECT_EQ(SpinsOf(*ana), 2);
}

// The same two accounts, on several devices each, play rooms side by side on the battle servers of several
// processes and throw them all at one moment: each result counts towards the day's few, however close
// together they end.
TEST_F(OnlineTest, TradedWinsThatEndTogetherAreEachCounted) {
  playerLimits.RankedResultsPerPairDay = 2;
  const OnlineSettings limits{.Capacity = 32, .MessagesPerSecond = 1'000'000};
  Start(limits);
  // A player has one connection at each battle server, and each pair goes to the one with the most room.
  std::vector<std::unique_ptr<Backend>> processes;
  std::vector<std::unique_ptr<BattleServer>> battleServers;
  for (int other = 0; other < 2; ++other) {
    processes.push_back(std::make_unique<Backend>(Settings(limits), clock));
    battleServers.push_back(std::make_unique<BattleServer>(*processes.back(), clock));
  }
  const int gold = Record(*ana)[1];
  std::vector<Links> rooms;
  std::set<int> ports;
  for (int room = 0; room < 3; ++room) {
    const Room found = FindRoom();
    ports.insert(found.Port);
    rooms.push_back(Meet(found));
    Begin(rooms.back());
  }
  EXPECT_EQ(ports.size(), 3);
  Pass(playerLimits.ShortestRankedMatchSeconds + 1);
  for (const Links& links : rooms) {
    for (int overstack = 0; overstack < 6; ++overstack) {
      links[1]->Say(BoardClearedRequest);
    }
  }
  int earning = 0;
  for (const Links& links : rooms) {
    const auto won = Split(links[0]->Await(GameResultResponse)->PopString(), ':');
    earning += won.at(4) == "60" ? 1 : 0;
    links[1]->Await(GameResultResponse);
    links[0]->Close();
    links[1]->Close();
  }
  Until([&] {
    return server->RoomCount() + battleServers[0]->RoomCount() + battleServers[1]->RoomCount() == 0;
  });
  EXPECT_EQ(earning, 2);
  EXPECT_THAT(Record(*ana), ElementsAre(Gt(0), gold + 120, 2, 0));
  EXPECT_THAT(Record(*ben), ElementsAre(0, gold + 30, 0, 2));
  EXPECT_EQ(SpinsOf(*ana), 2);
}

// Battle servers of several processes that store results of the same two at once count each of them.
TEST_F(OnlineTest, ResultsOfTheSameTwoThatTwoProcessesStoreAtOnceAreEachCounted) {
  playerLimits.RankedResultsPerPairDay = 2;
  const std::array<std::unique_ptr<Backend>, 2> processes = {std::make_unique<Backend>(Settings({}), clock),
                                                             std::make_unique<Backend>(Settings({}), clock)};
  std::atomic<int> earning = 0;
  {
    std::vector<std::jthread> rooms;
    for (int room = 0; room < 6; ++room) {
      rooms.emplace_back([&, room] {
        const auto [won, lost] = RankedResult::Store(*processes[room % 2], ana->Id, ben->Id, false, 60);
        earning += won.Gold > 0 ? 1 : 0;
      });
    }
  }
  EXPECT_EQ(earning, 2);
  EXPECT_EQ(SpinsOf(*ana), 2);
  EXPECT_EQ(Record(*ben)[3], 2);
}

TEST_F(OnlineTest, AnHonestPlayerWhoMeetsTheSameRivalTwiceKeepsBothResults) {
  std::array<int, 2> points = {0, 0};
  for (int match = 1; match <= 2; ++match) {
    SCOPED_TRACE(match);
    const Links links = Meet(FindEachOther());
    const int winner = PlayOut(links);
    const auto won = Split(links[winner]->Await(GameResultResponse)->PopString(), ':');
    const int pointsAfter = ParseInt(won.at(3)).value_or(-1);
    EXPECT_EQ(ParseInt(won.at(2)), points[winner]);
    EXPECT_GT(pointsAfter, points[winner]);
    EXPECT_EQ(won.at(4), "60");
    EXPECT_THAT(links[1 - winner]->Await(GameResultResponse)->PopString(), testing::EndsWith(":15:0:"));
    points[winner] = pointsAfter;
    EXPECT_EQ(Record(winner == 0 ? *ana : *ben)[0], points[winner]);
    ExpectRoomsFreed(links);
  }
  EXPECT_EQ(SpinsOf(*ana) + SpinsOf(*ben), 2);
  EXPECT_EQ(Record(*ana)[2] + Record(*ben)[2], 2);
}

TEST_F(OnlineTest, TwoWhoHaveJustMetAreNotPairedAgainWhileAnotherSearches) {
  {
    const Links links = Meet(FindEachOther());
    Throw(links, 0);
    links[0]->Await(GameResultResponse);
    ExpectRoomsFreed(links);
  }
  Backend here(Settings({}), clock);
  const auto waiting = [&] {
    std::size_t count = 0;
    here.Storage.Read([&](Sql& sql) { count = SearchTable::Unpaired(sql, clock.UtcNow()).size(); });
    return count;
  };
  // Cleo is too far above the two in points to be their first choice: only a wait brings her near enough.
  ApiClient cleo = LogIn("Cleo");
  here.Storage.Write([&](Sql& sql) {
    Standing standing(Player(sql, cleo.Id, clock.UtcNow()), here.Title, clock.UtcNow());
    standing.AddPoints(100);
    standing.Save();
  });
  const Link cleosSearch = Join(cleo, "mm");
  cleosSearch->Say(MatchmakeRequest);
  UntilTimersBringIt([&] { return waiting() == 1; });
  const Links searches = {Join(*ana, "mm"), Join(*ben, "mm")};
  for (const Link& search : searches) {
    search->Say(MatchmakeRequest);
  }

  tarvocore::PacketPtr cleosRoom;
  std::array<tarvocore::PacketPtr, 2> answers;
  UntilTimersBringIt([&] {
    if (!cleosRoom) cleosRoom = cleosSearch->Poll();
    for (const int side : {0, 1}) {
      if (!answers[side]) answers[side] = searches[side]->Poll();
    }
    const bool bothPaired = answers[0] && answers[1];
    return bothPaired || (cleosRoom && (answers[0] || answers[1]) && waiting() == 1);
  });
  ASSERT_TRUE(!answers[0] || !answers[1]) << "Ana and Ben were both paired";
  const auto& partners = answers[0] ? answers[0] : answers[1];
  EXPECT_THAT(partners->Bytes(), testing::ElementsAreArray(cleosRoom->Bytes()));
}

TEST_F(OnlineTest, AStopOfTheServerIsNobodysLoss) {
  const auto before = Record(*ana);
  Begin(Meet(FindEachOther()));
  Start({.Capacity = 32});
  EXPECT_EQ(Record(*ana), before);
  EXPECT_EQ(Record(*ben), before);
}

TEST_F(OnlineTest, IntrudersAreRefusedWhileAMatchBesideThemFinishes) {
  ApiClient eve = LogIn("Eve");
  const auto stale = Matchmake(eve, "friendly");
  Pass(600);
  const auto connect = [&] { return BattleClient::Connect(network, stale.ServerPort); };
  for (const std::string& ticket : {stale.Ticket, std::string("forged"), std::string(), eve.Id, eve.Ticket}) {
    EXPECT_FALSE(connect()->Authorize(ticket)) << ticket;
  }
  eve.Ticket = Matchmake(eve, "mm").Ticket;
  EXPECT_NE(eve.Post("GetAccountInfo", "{}").ErrorCode(), 0) << "a match ticket is no session";
  eve = LogIn("Eve");

  const int roomTicket = FindEachOther();
  EXPECT_THAT(Present(eve, roomTicket)->AwaitEnd(), IsEmpty());
  const Links links = Meet(roomTicket);
  links[0]->Say(BattleInfoRequest, roomTicket);

  const Link hasty = connect();
  hasty->Say(BattleInfoRequest, roomTicket);
  EXPECT_THAT(hasty->AwaitEnd(), Not(Contains(102)));
  LoopbackConnection noise(stale.ServerPort);
  SeededRandom random(1);
  std::string bytes(3000, '\0');
  std::ranges::generate(bytes, [&] { return static_cast<char>(random.Range(0, 12)); });
  noise.Write(bytes);

  // None of these gets a seat: a room promised to others, the room of two friends, one that is nobody's, and
  // a connection that never authorises.
  const Link waiters[] = {Present(eve, roomTicket), Present(eve, FriendTicket()), Present(eve, 1234),
                          connect()};
  PlayOut(links);
  links[0]->Await(GameResultResponse);
  for (const Link& waiter : waiters) {
    UntilTimersBringIt([&] { return waiter->HasEnded(); });
    EXPECT_THAT(waiter->AwaitEnd(), Not(Contains(102)));
  }
}

// A player who comes again, from another device or after a link that dropped unnoticed, is served on the
// newer connection alone: the older is told why and undone, and a match on it ends as though it had dropped.
TEST_F(OnlineTest, APlayersNewerConnectionTakesThePlaceOfTheOlder) {
  const auto expectTold = [](const Link& link) {
    const auto answer = link->Await(AuthorizeUserResponse);
    EXPECT_FALSE(answer->PopBool());
    EXPECT_EQ(answer->PopString(), "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_ELSEWHERE");
  };
  const Link older = Join(*ana, "mm");
  older->Say(MatchmakeRequest);
  const Link newer = Join(*ana, "mm");
  expectTold(older);
  newer->Say(MatchmakeRequest);
  Join(*ben, "mm")->Say(MatchmakeRequest);
  tarvocore::PacketPtr found;
  UntilTimersBringIt([&] { return (found = newer->Poll()) != nullptr; });
  EXPECT_EQ(found->PopMessageCode(), MatchmakeResponse);
  found->PopString();
  found->PopString();
  const int roomTicket = found->PopInt32();
  UntilTimersBringIt([&] { return older->HasEnded(); });
  EXPECT_THAT(older->AwaitEnd(), IsEmpty()) << "the older search was not paired";

  const Link olderWait = Present(*ana, roomTicket);
  const Link newerWait = Present(*ana, roomTicket);
  expectTold(olderWait);
  const Links links = Seat({newerWait, Present(*ben, roomTicket)});
  Begin(links);
  Join(*ana, "friendly");
  EXPECT_THAT(links[0]->AwaitEnd(), Not(Contains(101))) << "closed, as a battle is, and told nothing";
  const auto gameOver = links[1]->Await(GameOverResponse);
  EXPECT_EQ(gameOver->PopInt32(), 1);
  EXPECT_TRUE(gameOver->PopBool()) << "Ana left";
}

// A room that was promised to nobody and that no two friends make is refused at once; two friends meet.
TEST_F(OnlineTest, ARoomThatThereIsNotIsRefusedAtOnce) {
  ApiClient eve = LogIn("Eve");
  const int evesAndAnas = tarvocore::GetFriendMatchRoomTicket(eve.Id, ana->Id);
  for (const int ticket : {1234, evesAndAnas}) {
    SCOPED_TRACE(ticket);
    const auto answer = Present(eve, ticket)->Await(AuthorizeUserResponse);
    EXPECT_FALSE(answer->PopBool());
    EXPECT_EQ(answer->PopString(), "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_TIMEOUT");
  }
  Befriend(eve, *ana);
  const Link waits = Present(eve, evesAndAnas);
  Present(*ana, evesAndAnas)->Await(BattleInfoResponse);
  EXPECT_EQ(waits->Await(BattleInfoResponse)->PopString(), ana->Id);
}

TEST_F(OnlineTest, ARankedPairPlaysToTheEndWhileAThirdFloodsTricklesAndFuzzesBothServers) {
  ApiClient eve = LogIn("Eve");
  const std::string evesTicket = Matchmake(eve, "mm").Ticket;
  const std::array ports = {Matchmake(eve, "mm").ServerPort, Matchmake(eve, "friendly").ServerPort};
  const Links links = Meet(FindEachOther());

  std::vector<std::unique_ptr<LoopbackConnection>> trickles;
  for (const int port : ports) {
    for (const char* start : {"\x80", "\xd0\x07"}) {  // No message yet, and a long one to come.
      trickles.push_back(std::make_unique<LoopbackConnection>(port));
      trickles.back()->Write(start);
    }
  }
  std::atomic<bool> isOver = false;
  std::atomic<int> rounds = 0;
  tarvocore::NetworkService evesNetwork;
  std::jthread third([&] {
    const IdleThreads::Restless floodsOnPurpose;
    SeededRandom random(15);
    const auto randomBytes = [&](int most) {
      std::string bytes(random.Range(1, most), '\0');
      std::ranges::generate(bytes, [&] { return static_cast<char>(random.Range(0, 255)); });
      return bytes;
    };
    std::deque<Link> floods;
    for (int round = 0; !isOver; ++round) {
      const int port = ports[round % 2];
      try {
        for (const auto& trickle : trickles) {
          trickle->Write(randomBytes(1).substr(0, 1));
        }
        LoopbackConnection(port).Write(randomBytes(4000));
        if (floods.size() == 4) floods.pop_front();
        const Link flood = floods.emplace_back(BattleClient::Connect(evesNetwork, port));
        if (round % 3 > 0) flood->Authorize(round % 3 == 1 ? evesTicket : randomBytes(40));
        for (int message = 0; message < 200; ++message) {
          flood->Say(static_cast<tarvocore::MessageCode>(random.Range(0, 1012)), random.Range(-9, 9),
                     randomBytes(message % 7 == 0 ? 3000 : 20));
        }
      } catch (const ConnectionLost&) {
        // Cut off, as it should be: on to the next round.
      }
      ++rounds;
    }
  });

  Until([&] { return rounds >= 4; });
  const int winner = PlayOut(links);
  isOver = true;
  third.join();
  const auto result = Split(links[winner]->Await(GameResultResponse)->PopString(), ':');
  EXPECT_EQ(Record(winner == 0 ? *ana : *ben)[0], ParseInt(result.at(3)));
  EXPECT_THAT(Record(winner == 0 ? *ana : *ben), ElementsAre(testing::_, testing::_, 1, 0));
  EXPECT_THAT(Record(winner == 0 ? *ben : *ana), ElementsAre(testing::_, testing::_, 0, 1));
  ExpectRoomsFreed(links);
}

TEST_F(OnlineTest, APlayerWhoGaveUpTheSearchIsNotPaired) {
  ApiClient eve = LogIn("Eve");
  const Link quitter = Join(eve, "mm");
  quitter->Say(MatchmakeRequest);
  quitter->Close();
  quitter->AwaitEnd();
  Meet(FindEachOther());
}

TEST_F(OnlineTest, FloodsAndCrowdsAreCutOff) {
  Start({.Capacity = 2, .MessagesPerSecond = 50});
  const Links links = Meet(FriendTicket());
  EXPECT_THAT(BattleClient::Connect(network, Matchmake(*ana, "friendly").ServerPort)->AwaitEnd(), IsEmpty());

  Begin(links);
  for (int i = 0; i < 60; ++i) {
    links[1]->Say(GarbageDropRequest);
  }
  links[1]->AwaitEnd();
  EXPECT_EQ(links[0]->Await(GameOverResponse)->PopInt32(), 1);
}

TEST_F(OnlineTest, OneAddressTakesNoMoreThanItsShareOfEitherServer) {
  constexpr int SHARE = 4;
  Start({.Capacity = 32, .ConnectionsPerAddress = SHARE, .MessagesPerSecond = 1'000'000});
  std::vector<std::unique_ptr<LoopbackConnection>> crowd;
  for (const int port : {Matchmake(*ana, "mm").ServerPort, Matchmake(*ana, "friendly").ServerPort}) {
    for (int i = 0; i < SHARE; ++i) {
      crowd.push_back(std::make_unique<LoopbackConnection>(port, LOOPBACK + 1));
      EXPECT_NO_THROW(crowd.back()->Read(4)) << "greeted";
    }
    LoopbackConnection oneTooMany(port, LOOPBACK + 1);
    EXPECT_THROW(oneTooMany.Read(1), ConnectionLost);
  }
  const Links links = Meet(FindEachOther());
  PlayOut(links);
  links[0]->Await(GameResultResponse);
}

// Players are sent to the public address of a match server as much as to a battle server's, so a server in
// any role that has none to give refuses to start, rather than fail every search.
TEST_F(OnlineTest, EveryRoleNeedsAnAddressThatPlayersCanReach) {
  server.reset();
  for (const ServerRole role : {ServerRole::All, ServerRole::Backend, ServerRole::Battle}) {
    ServerSettings settings = Settings({}, role);
    settings.Address = "0.0.0.0";
    EXPECT_THROW(Server(settings, clock), std::invalid_argument) << static_cast<int>(role);
    settings.Online.PublicAddress = "127.0.0.1";
    EXPECT_NO_THROW(Server(settings, clock)) << static_cast<int>(role);
  }
}

TEST_F(OnlineTest, PlayersAreSentOnlyToABattleServerThatLives) {
  Start({.Capacity = 32}, ServerRole::Backend);
  ManualClock stopped;  // Its battle server never says again that it lives.
  Backend elsewhere(Settings({}), stopped);
  const BattleServer silent(elsewhere, stopped);
  Pass(BattleRegistry::SILENCE_SECONDS + 1);
  EXPECT_EQ(ana->Post("Matchmake", R"({"GameMode": "friendly"})").ErrorCode(),
            static_cast<int>(tarvocore::BackendErrorCode::ServiceUnavailable));

  const Links searches = {Join(*ana, "mm"), Join(*ben, "mm")};
  for (const Link& search : searches) {
    search->Say(MatchmakeRequest);
  }
  Backend here(Settings({}), clock);
  const auto waiting = [&] {
    std::size_t count = 0;
    here.Storage.Read([&](Sql& sql) { count = SearchTable::Unpaired(sql, clock.UtcNow()).size(); });
    return count;
  };
  UntilTimersBringIt([&] { return waiting() == 2; });
  Pass(1);
  EXPECT_EQ(waiting(), 2) << "paired with nowhere to go";

  const BattleServer live(here, clock);
  tarvocore::PacketPtr answer;
  UntilTimersBringIt([&] { return (answer = searches[0]->Poll()) != nullptr; });
  EXPECT_EQ(answer->PopMessageCode(), MatchmakeResponse);
  answer->PopString();
  EXPECT_EQ(ParseInt(answer->PopString()), live.Port());
  EXPECT_EQ(Matchmake(*ana, "friendly").ServerPort, live.Port());
}

TEST_F(OnlineTest, ADevelopmentServerMayTakeAPlayerIdForATicket) {
  Start({.Capacity = 32, .AcceptPlayerIds = true});
  EXPECT_TRUE(BattleClient::Connect(network, Matchmake(*ana, "friendly").ServerPort)->Authorize(ben->Id));
}

}  // namespace
}  // namespace tarvo
