#include <gmock/gmock.h>

#include <memory>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/strings.h"
#include "remote_match.h"
#include "server/server.h"
#include "support/api_client.h"
#include "support/manual_time.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

using enum tarvocore::MessageCode;
using Link = std::shared_ptr<BattleClient>;
using Links = std::array<Link, 2>;
using Crowd = std::vector<std::unique_ptr<LoopbackConnection>>;

constexpr std::size_t GREETING_BYTES = 4;

/// The whole server in this process, with few places on the match and battle ports, on a clock that only the
/// test moves.
class CrowdedPortsTest : public testing::Test, public ManualTime {
 protected:
  static constexpr int CAPACITY = 9;
  /// Enough for the players' own, which all come from one address.
  static constexpr int SHARE = 3;

  CrowdedPortsTest()
      : server(ServerSettings{.DataDirectory = folder.Path(),
                              .Database = database.Address(),
                              .TitleDataDirectory = AssetSources() / "title_data",
                              .Port = 0,
                              .Online = limits},
               clock),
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

}  // namespace
}  // namespace tarvo
