#pragma once

namespace tarvo {

/// The operator's bounds on what one player, or one address, may ask of the backend, against floods and
/// against rewards for matches that the server cannot watch. A count of 0 turns its limit off, as an operator
/// behind a proxy may want for the limits by address, which then see only the proxy.
struct PlayerLimits {
  /// API requests of one player: this many at once, and then this many a second.
  int PlayerRequestBurst = 300;
  int PlayerRequestsPerSecond = 30;
  /// New accounts that one address may make in an hour.
  int AccountsPerAddressHour = 30;
  /// Log-ins and registrations with a password, whose hashing is slow, from one address in a minute.
  int PasswordsPerAddressMinute = 20;
  /// Wrong passwords for one account from one address before that address has to rest.
  int FreePasswordAttempts = 5;
  /// The player events that one player may write in a day. They are kept 30 days.
  int EventsPerPlayerDay = 100;
  /// The changes that one player may make in 24 hours. Each keeps its answer for a day, a few KB at most.
  int ChangesPerPlayerDay = 5'000;
  /// A world-tour stage is finished no sooner than this after its start: no real match is shorter.
  double ShortestTourStageSeconds = 20;
  /// The world-tour stages that one player may finish in a day (UTC).
  int TourStagesPerDay = 150;
};

}  // namespace tarvo
