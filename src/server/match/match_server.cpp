#include "server/match/match_server.h"

#include "server/match/pairing.h"

namespace tarvo {

using tarvocore::MessageCode;
using tarvocore::Packet;

class MatchServer::Connection final : public PlayerConnection {
 public:
  Connection(MatchServer& server, Gate& gate, const std::shared_ptr<tarvocore::UserToken>& token)
      : PlayerConnection(gate, token), server(server) {}

  void ProcessUserOperation(Packet& message) override {
    // One search to a connection. The game also tells this server when it is minimised, which is no concern
    // here.
    if (message.PopMessageCode() == MessageCode::MatchmakeRequest && !std::exchange(hasAsked, true)) {
      server.Join(shared_from_this());
    }
  }

  void OnRemoved() override { server.Leave(*this); }

 private:
  MatchServer& server;
  bool hasAsked = false;
};

MatchServer::MatchServer(Backend& backend, Clock& clock, RoomTickets& tickets, int battlePort)
    : tickets(tickets),
      battlePort(battlePort),
      gate(backend, clock,
           {.Port = backend.Settings.Online.MatchPort,
            .Accept = [this](
                          Gate& entrance,
                          const auto& token) { return std::make_shared<Connection>(*this, entrance, token); },
            .Tick = [this] { PairWaitingPlayers(); }}) {}

void MatchServer::Join(std::shared_ptr<PlayerConnection> connection) {
  connection->AllowSeconds(gate.Limits().SearchSeconds);
  const std::lock_guard lock(mutex);
  searches.push_back({std::move(connection), gate.Now()});
}

void MatchServer::Leave(const PlayerConnection& connection) {
  const std::lock_guard lock(mutex);
  std::erase_if(searches,
                [&connection](const Search& search) { return search.connection.get() == &connection; });
}

void MatchServer::PairWaitingPlayers() {
  const std::lock_guard lock(mutex);
  std::vector<Seeker> seekers;
  for (const auto& [connection, start] : searches) {
    seekers.push_back({connection->Who().Id, connection->Who().Points, gate.Now() - start});
  }
  for (const auto& [first, second] : PairSeekers(seekers)) {
    Introduce(*std::exchange(searches[first].connection, nullptr),
              *std::exchange(searches[second].connection, nullptr));
  }
  std::erase_if(searches, [](const Search& search) { return !search.connection; });
}

void MatchServer::Introduce(PlayerConnection& first, PlayerConnection& second) {
  const auto& limits = gate.Limits();
  const auto ticket =
      tickets.Issue({first.Who().Id, second.Who().Id}, limits.HandshakeSeconds + limits.RoomSeconds);
  const auto answer =
      Packet::Create(MessageCode::MatchmakeResponse, gate.GetBackend().Settings.OnlinePublicAddress(),
                     std::to_string(battlePort), ticket);
  for (PlayerConnection* connection : {&first, &second}) {
    connection->AllowSeconds(limits.HandshakeSeconds);
    connection->Send(*answer);
  }
}

}  // namespace tarvo
