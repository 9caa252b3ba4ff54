#pragma once

#include <filesystem>
#include <string>

#include "base/date_time.h"
#include "server/api/player_limits.h"
#include "server/http/connection_limits.h"
#include "server/http/http_server.h"
#include "server/online/online_settings.h"
#include "server/storage/sql.h"

namespace tarvo {

/// Which parts of the server a process runs.
enum class ServerRole {
  /// The backend with its match server and a battle server of its own.
  All,
  /// The backend and its match server, which send players to the battle servers of other processes.
  Backend,
  /// Only a battle server, for the match servers of the backends on the same database.
  Battle,
};

/// What the operator chooses, on the command line.
struct ServerSettings {
  ServerRole Role = ServerRole::All;
  std::filesystem::path DataDirectory;
  /// A `postgresql://` address; empty for the SQLite file in the data folder.
  std::string Database;
  /// How long a new connection to that database, and each of its answers, is awaited before the request is
  /// answered as unavailable.
  int DatabaseSeconds = static_cast<int>(DEFAULT_ANSWER_BOUND.count());
  std::filesystem::path TitleDataDirectory;
  std::filesystem::path ContentDirectory;
  std::string Address = "127.0.0.1";
  /// 0 takes a free one.
  int Port = 7480;
  /// Accept what only a vendor could verify, such as a games sign-in.
  bool Development = false;
  /// The address of a proxy in front, whose X-Forwarded-For gives the player's address to the limits.
  std::string TrustedProxy;
  /// The threads that check passwords, beside a quarter as many that hash new ones; 0 has one for each core,
  /// as far as a quarter of the memory goes.
  int PasswordWorkers = 0;
  /// Of the threads that check passwords, those that may check at once for addresses that gave a wrong
  /// password lately, and for accounts guessed at, so that the others are free for everybody else; 0 is a
  /// quarter of them.
  int WrongPasswordWorkers = 0;
  /// Added to the clock, to try out what time brings.
  TimeSpan ClockOffset{};
  /// With both, the one port speaks HTTPS and secure WebSockets alone.
  TlsFiles Tls;
  ConnectionLimits Connections;
  OnlineSettings Online;
  PlayerLimits Limits;

  /// The battle protocol runs over IPv4 only.
  std::string OnlineListenAddress() const;
  /// Throws `std::invalid_argument` when it is not an address that a game could connect to.
  std::string OnlinePublicAddress() const;
};

}  // namespace tarvo
