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
  /// New accounts from all addresses together in a minute, at once too, against floods from ever-new
  /// addresses. Half of them are kept for addresses that have made none lately.
  int NewAccountsPerMinute = 60;
  /// Log-ins without a password from one address in a minute. Each is a write, however cheap.
  int LoginsPerAddressMinute = 120;
  /// Log-ins and registrations with a password, whose hashing is slow, from one address in a minute.
  int PasswordsPerAddressMinute = 20;
  /// Wrong passwords for one account from one address before that address has to rest.
  int FreePasswordAttempts = 5;
  /// How long an address that gave a wrong password, for any account, and an account for which one was
  /// given, wait behind all others to have their passwords checked: guesses from many addresses, each within
  /// its bounds, then hold up no other log-in.
  double WrongPasswordSeconds = 60;
  /// The player events that one player may write in a day. They are kept 30 days.
  int EventsPerPlayerDay = 100;
  /// The changes that one player may make in 24 hours. Each keeps its answer for a day, a few KB at most.
  int ChangesPerPlayerDay = 5'000;
  /// The live tickets of each kind (sessions, chat tokens, match tickets) that one player holds: a new one
  /// ends the oldest. Enough for every device of a player.
  int TicketsPerPlayer = 16;
  /// A world-tour stage is finished no sooner than this after its start: no real match is shorter.
  double ShortestTourStageSeconds = 20;
  /// The world-tour stages that one player may finish in a day (UTC).
  int TourStagesPerDay = 150;
  /// A ranked match that is played for less than this earns its winner nothing, nor its loser gold: no match
  /// played by the rules ends so soon, but one that a player leaves, or that a doctored game throws, can.
  double ShortestRankedMatchSeconds = 10;
  /// The ranked results between the same two players in 24 hours that earn; those beyond earn neither
  /// anything.
  int RankedResultsPerPairDay = 3;
  /// The wins over new accounts in 24 hours that earn their winner anything, whoever the loser: a player who
  /// makes accounts to lose to would otherwise earn a pair's few for each. Beyond them the loss stands.
  int WinsOverNewAccountsDay = 5;
  /// An account counts as new while it is younger than this, or has had fewer ranked results that earned
  /// than this against established players, or against fewer different ones than `EstablishedOpponents`.
  double NewAccountHours = 24;
  int NewAccountMatches = 10;
  int EstablishedOpponents = 3;
  /// Two players who finished a ranked match against each other this recently are not paired again while
  /// another player searches.
  double RematchSeconds = 30 * 60;
};

}  // namespace tarvo
