#pragma once

#include <cstddef>
#include <string>

namespace tarvo {

/// The operator's choices for the match server and the battle server.
struct OnlineSettings {
  /// The numeric IPv4 address that players are sent to; by default the one listened on.
  std::string PublicAddress;
  /// 0 takes a free one. Games learn both from the backend.
  int MatchPort = 0;
  int BattlePort = 0;
  /// Connections to each of the two, and of them from one address (0: no bound). When all are taken, a new
  /// connection takes the place of one that has not authorised yet, or with none such, of one whose player is
  /// not in a match: of the address with the most such, the one that has waited longest. With none such, it
  /// is closed at once.
  int Capacity = 8192;
  int ConnectionsPerAddress = 256;
  int Threads = 2;
  /// For development only: takes a bare player id for a ticket, so anybody can play as anybody.
  bool AcceptPlayerIds = false;

  // A connection that goes beyond one of these is ended.

  /// To authorise, from the connection's start, and to hang up once its player is no longer served on it.
  double AuthorizeSeconds = 5;
  /// Once authorised, to ask for an opponent or a room, and again to come to the room.
  double HandshakeSeconds = 10;
  double SearchSeconds = 240;
  /// For the other player to come to the room.
  double RoomSeconds = 15;
  /// To load the battle, and between two messages from then on.
  double SilenceSeconds = 60;
  int MessagesPerSecond = 120;
  std::size_t SendQueueBytes = 64 * 1024;
};

}  // namespace tarvo
