#include <gmock/gmock.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "remote_match.h"
#include "server/accounts/player.h"
#include "server/functions/standing.h"
#include "server/server.h"
#include "support/api_client.h"
#include "support/manual_time.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

using enum tarvocore::MessageCode;
using tarvocore::Packet;
using tarvocore::PacketPtr;
using Link = std::shared_ptr<BattleClient>;
using Links = std::array<Link, 2>;
using Crowd = std::vector<std::unique_ptr<LoopbackConnection>>;

constexpr std::size_t GREETING_BYTES = 4;
constexpr const char* ELSEWHERE = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_ELSEWHERE";
constexpr const char* NO_SUCH_ROOM = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_TIMEOUT";

// Battle messages on a connection from another host, which the test's own network threads cannot make.

void Say(LoopbackConnection& link, const PacketPtr& message) {
  const auto bytes = message->Bytes();
  link.Write({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

PacketPtr Hear(LoopbackConnection& link) {
  const std::string header = link.Read(tarvocore::Constants::HEADERSIZE);
  const auto byte = [&](int index) { return static_cast<std::uint8_t>(header[index]); };
  const std::string message = header + link.Read(static_cast<std::int16_t>(byte(0) | byte(1) << 8));
  return Packet::Create({reinterpret_cast<const std::uint8_t*>(message.data()), message.size()}, {});
}

/// What the server told a player who authorised on it, as a text key.
std::string RefusalOf(LoopbackConnection& link) {
  const PacketPtr answer = Hear(link);
  if (answer->PopMessageCode() != AuthorizeUserResponse || answer->PopBool()) return "(no refusal)";
  return answer->PopString();
}

/// The whole server in this process, with few places on the match and battle ports, on a clock that only the
/// test moves.
class CrowdedPortsTest : public testing::Test, public ManualTime {
 protected:
  static constexpr int CAPACITY = 9;
  /// Enough for the players' own, which all come from one address.
  static constexpr int SHARE = 3;

  static constexpr int FAR_APART_POINTS = 300;

  CrowdedPortsTest()
      : settings{.DataDirectory = folder.Path(),
                 .Database = database.Address(),
                 .TitleDataDirectory = AssetSources() / "title_data",
                 .Port = 0,
                 .Online = limits},
        server(settings, clock),
        ana(LogIn("Ana")),
        ben(LogIn("Ben")),
        ports{Matchmake(ana, "mm").ServerPort, Matchmake(ana, "friendly").ServerPort} {}

  ApiClient LogIn(const std::string& name) const {
    ApiClient player(server.Port());
    player.LogIn("device-of-" + name);
    player.Call("UpdateDisplayName", Json::Object({{"DisplayName", name}}));
    return player;
  }

  /// The `index`th of the addresses that stand for other hosts.
  static std::uint32_t Address(int index) { return LOOPBACK + 1 + index; }

  /// Connections that say nothing once they are greeted, from as many addresses as their share needs, the
  /// first of them `firstAddress`.
  static Crowd Idle(int port, int count, int firstAddress = 0) {
    Crowd crowd;
    for (int i = 0; i < count; ++i) {
      crowd.push_back(std::make_unique<LoopbackConnection>(port, Address(firstAddress + i / SHARE)));
      crowd.back()->Read(GREETING_BYTES);
    }
    return crowd;
  }

  /// A connection from the `index`th other host, authorised with the ticket.
  static std::unique_ptr<LoopbackConnection> Authorised(int port, int host, const std::string& ticket) {
    auto link = std::make_unique<LoopbackConnection>(port, Address(host));
    EXPECT_EQ(Hear(*link)->PopMessageCode(), ConnectionReadyResponse);
    Say(*link, Packet::Create(AuthorizeUserRequest, ticket));
    const PacketPtr answer = Hear(*link);
    EXPECT_EQ(answer->PopMessageCode(), AuthorizeUserResponse);
    EXPECT_TRUE(answer->PopBool());
    return link;
  }

  /// Puts the player so far above others in points that only a long wait pairs them.
  void RaiseFarAbove(const ApiClient& player) {
    Backend here(settings, clock);
    here.Storage.Write([&](Sql& sql) {
      Standing standing(Player(sql, player.Id, clock.UtcNow()), here.Title, clock.UtcNow());
      standing.AddPoints(FAR_APART_POINTS);
      standing.Save();
    });
  }

  Link Join(ApiClient& player, std::string_view mode) {
    const auto offer = Matchmake(player, mode);
    const Link link = BattleClient::Connect(network, offer.ServerPort);
    EXPECT_TRUE(link->Authorize(offer.Ticket));
    return link;
  }

  Link Search(ApiClient& player) {
    const Link link = Join(player, "mm");
    link->Say(MatchmakeRequest);
    return link;
  }

  /// Ana and Ben search, are paired and come to their room, ready to play.
  Links Meet() {
    const Links searches = {Search(ana), Search(ben)};
    tarvocore::PacketPtr found;
    UntilTimersBringIt([&] { return (found = searches[0]->Poll()) != nullptr; });
    EXPECT_EQ(found->PopMessageCode(), MatchmakeResponse);
    found->PopString();
    found->PopString();
    const int roomTicket = found->PopInt32();
    const Links links = {Join(ana, "friendly"), Join(ben, "friendly")};
    for (const int side : {0, 1}) {
      links[side]->Say(BattleInfoRequest, roomTicket);
    }
    for (const int side : {0, 1}) {
      const auto info = links[side]->Await(BattleInfoResponse);
      for (int text = 0; text < 4; ++text) {
        info->PopString();
      }
      info->PopInt32();
      loadouts[side] = tarvocore::PlayerLoadout::CreateFromPacket(*info);
    }
    return links;
  }

  /// Two computers play to the end; returns the winner's result.
  std::string PlayOut(const Links& links) {
    const int winner = tarvo::PlayOut(links, loadouts, [this](const auto& holds) { Until(holds, 1.0 / 60); });
    return links[winner]->Await(GameResultResponse)->PopString();
  }

  const OnlineSettings limits{
      .Capacity = CAPACITY, .ConnectionsPerAddress = SHARE, .MessagesPerSecond = 1'000'000};
  TemporaryDirectory folder;
  TestDatabase database{folder.Path() / "tarvo.db"};
  const ServerSettings settings;
  Server server;
  tarvocore::NetworkService network;
  ApiClient ana;
  ApiClient ben;
  const std::array<int, 2> ports;
  std::array<tarvocore::PlayerLoadout, 2> loadouts;
};

// Every place of both ports is held by connections that never authorise, from several addresses, and renewed:
// players still come in, each in the place of one that waits, from the address that has the most waiting.
TEST_F(CrowdedPortsTest, IdleConnectionsFromManyAddressesGiveWayToPlayers) {
  std::array<Crowd, 2> crowds;
  for (const int port : {0, 1}) {
    SCOPED_TRACE(port);
    crowds[port] = Idle(ports[port], CAPACITY);
    const auto& renewed = crowds[port].emplace_back(
        std::make_unique<LoopbackConnection>(ports[port], Address(CAPACITY / SHARE)));
    EXPECT_NO_THROW(renewed->Read(GREETING_BYTES));
    EXPECT_TRUE(crowds[port][0]->IsClosed()) << "of the three that have as many waiting, the longest waiting";
    LoopbackConnection beyondShare(ports[port], Address(CAPACITY / SHARE - 1));
    EXPECT_TRUE(beyondShare.IsClosed()) << "an address that holds its share makes no room for itself";
  }

  const Links links = Meet();
  for (const Crowd& crowd : crowds) {
    EXPECT_TRUE(crowd[SHARE]->IsClosed() && crowd[2 * SHARE]->IsClosed()) << "one for each player";
    EXPECT_FALSE(crowd[1]->HasNews()) << "its address has fewer waiting than the others";
  }
  const auto won = Split(PlayOut(links), ':');
  EXPECT_EQ(won.at(0), "2000");
  EXPECT_GT(ParseInt(won.at(1)).value_or(0), 2000);
}

// Crowds that come and go on both ports while a match is played take no place of a player, whether in a match
// or searching.
TEST_F(CrowdedPortsTest, AMatchInPlayIsNeverClosedForRoom) {
  const Links links = Meet();
  for (const Link& link : links) {
    link->Say(BattleStartRequest, false);
  }
  ApiClient eve = LogIn("Eve");
  const Link searching = Search(eve);

  std::vector<Crowd> crowds;
  for (int wave = 0; wave < 3; ++wave) {
    for (const int port : ports) {
      crowds.push_back(Idle(port, CAPACITY, wave * CAPACITY / SHARE));
    }
  }
  EXPECT_TRUE(crowds[0][0]->IsClosed());
  EXPECT_FALSE(searching->HasEnded() || links[0]->HasEnded() || links[1]->HasEnded());
  const auto won = Split(PlayOut(links), ':');
  EXPECT_GT(ParseInt(won.at(1)).value_or(0), 2000);
}

TEST_F(CrowdedPortsTest, AConnectionHasLittleTimeToAuthoriseAndThenMoreToAsk) {
  LoopbackConnection idle(ports[0]);
  idle.Read(GREETING_BYTES);
  const Link authorised = Join(ana, "mm");
  Pass(limits.AuthorizeSeconds + 1);
  EXPECT_TRUE(idle.IsClosed());
  EXPECT_FALSE(authorised->HasEnded());
  Pass(limits.HandshakeSeconds);
  authorised->AwaitEnd();
}

// One ticket shown on every place of both ports, asking each time for a match or for a room that there is
// not: its player keeps one connection, the rest are dismissed with the reason and make room, and the log
// counts them. Players come in beside the attack and play.
TEST_F(CrowdedPortsTest, OneTicketHoldsOneConnectionAndTheRestMakeRoom) {
  std::mutex linesMutex;
  std::vector<std::string> lines;
  const LogListener log([&](LogLevel, std::string_view line) {
    const std::lock_guard lock(linesMutex);
    lines.emplace_back(line);
  });
  ApiClient eve = LogIn("Eve");
  RaiseFarAbove(eve);  // So that her one search leaves the players' to each other.
  const std::string ticket = Matchmake(eve, "mm").Ticket;
  std::array<Crowd, 2> crowds;
  for (const int port : {0, 1}) {
    for (int i = 0; i < CAPACITY; ++i) {
      auto& link = *crowds[port].emplace_back(Authorised(ports[port], i / SHARE, ticket));
      Say(link, port == 0 ? Packet::Create(MatchmakeRequest) : Packet::Create(BattleInfoRequest, 1000 + i));
    }
  }
  for (int i = 0; i + 1 < CAPACITY; ++i) {
    EXPECT_EQ(RefusalOf(*crowds[0][i]), ELSEWHERE) << i;
  }
  for (int i = 0; i < CAPACITY; ++i) {
    EXPECT_THAT(RefusalOf(*crowds[1][i]), testing::AnyOf(ELSEWHERE, NO_SUCH_ROOM)) << i;
  }

  const Links links = Meet();
  EXPECT_FALSE(crowds[0].back()->HasNews()) << "her one search goes on";
  const auto won = Split(PlayOut(links), ':');
  EXPECT_GT(ParseInt(won.at(1)).value_or(0), 2000);
  Pass(60);
  const auto logged = [&](std::string_view text) {
    const std::lock_guard lock(linesMutex);
    return std::ranges::count_if(lines, [&](const std::string& line) { return ContainsText(line, text); });
  };
  EXPECT_EQ(logged("The match server dismissed 8 connections whose players had connected again"), 1);
  EXPECT_EQ(logged("asks for rooms that were none of theirs"), 1);
  EXPECT_EQ(logged("were closed to make room"), 2);
}

// Players of many accounts who authorise and then wait hold every place of both ports beside a match in play:
// a newcomer takes the place of one of them, and the match plays on to its result.
TEST_F(CrowdedPortsTest, PlayersWhoAreNotInAMatchMakeRoomAndAMatchInPlayDoesNot) {
  const Links links = Meet();
  for (const Link& link : links) {
    link->Say(BattleStartRequest, false);
  }
  // Ana's and Ben's searches hold two places of the match port, as their room does of the battle port.
  std::array<Crowd, 2> crowds;
  for (int i = 0; i < CAPACITY - 2; ++i) {
    ApiClient thrower = LogIn(fmt::format("Thrower{}", i));
    const std::string ticket = Matchmake(thrower, "mm").Ticket;
    for (const int port : {0, 1}) {
      crowds[port].push_back(Authorised(ports[port], i / SHARE, ticket));
    }
  }
  ApiClient cleo = LogIn("Cleo");
  for (const int port : {0, 1}) {
    SCOPED_TRACE(port);
    const Link newcomer = BattleClient::Connect(network, ports[port]);
    EXPECT_TRUE(newcomer->Authorize(Matchmake(cleo, "mm").Ticket));
    EXPECT_TRUE(crowds[port][0]->IsClosed()) << "of the addresses with the most waiting, the longest waiting";
    EXPECT_FALSE(crowds[port][SHARE]->HasNews());
  }
  const auto won = Split(PlayOut(links), ':');
  EXPECT_GT(ParseInt(won.at(1)).value_or(0), 2000);
}

// The searches of many throwaway accounts hold every place of the match port and are renewed as a newcomer
// comes: the renewal takes the place of another of the throwers' searches, not the newcomer's before he has
// authorised.
TEST_F(CrowdedPortsTest, ANewcomerWhoHasYetToAuthoriseOutlastsTheRenewalsOfManySearches) {
  Crowd searches;
  for (int i = 0; i < CAPACITY; ++i) {
    ApiClient thrower = LogIn(fmt::format("Thrower{}", i));
    auto& link = *searches.emplace_back(Authorised(ports[0], i / SHARE, Matchmake(thrower, "mm").Ticket));
    Say(link, Packet::Create(MatchmakeRequest));
  }
  constexpr int NEWCOMERS_HOST = 50;
  LoopbackConnection newcomer(ports[0], Address(NEWCOMERS_HOST));
  EXPECT_EQ(Hear(newcomer)->PopMessageCode(), ConnectionReadyResponse);
  EXPECT_TRUE(searches[0]->IsClosed()) << "the longest waiting of the address with the most";
  // From the address that has just given up a place, so that it has room in its share.
  LoopbackConnection renewal(ports[0], Address(0));
  EXPECT_EQ(Hear(renewal)->PopMessageCode(), ConnectionReadyResponse);
  EXPECT_TRUE(searches[SHARE]->IsClosed()) << "of an address that holds more than the renewal's";

  ApiClient cleo = LogIn("Cleo");
  Say(newcomer, Packet::Create(AuthorizeUserRequest, Matchmake(cleo, "mm").Ticket));
  const PacketPtr answer = Hear(newcomer);
  EXPECT_EQ(answer->PopMessageCode(), AuthorizeUserResponse);
  EXPECT_TRUE(answer->PopBool());
}

}  // namespace
}  // namespace tarvo
