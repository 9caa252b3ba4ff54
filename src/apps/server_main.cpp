/*
 * Turns a command line into settings and then does one of three jobs: it serves until told to
 * stop, queues a gift, or ends a term or season. The option helpers bind references into one
 * settings object, so checks between options have to follow the parse. Before serving, the process
 * may replace itself and go through the whole start a second time. Signals and limits are then
 * arranged before the server object exists. Failures after the parse travel as exceptions to the
 * entry point, which turns them into a message and an exit status.
 */
#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/address_space.h"
#include "base/files.h"
#include "base/strings.h"
#include "base/system_clock.h"
#include "server/functions/gift.h"
#include "server/server.h"
#include "server/storage/migrations.h"
#include "server/storage/sql.h"
#include "server/title/season_changes.h"

namespace tarvo {
namespace {

constexpr int MAX_PORT = 65535;
// A start or a command that failed for want of disk space, which trying again does not mend until space is
// freed: the "cannot create" of the system's usual exit codes.
constexpr int NO_SPACE_EXIT_STATUS = 73;
// Stands in for the default of --capacity under --private, and gives way to a value named on the
// command line.
constexpr int PRIVATE_CAPACITY = 16;

/// Made before any thread starts, so that all of them leave the stop signals to it.
class StopRequest {
 public:
  // Blocking comes first, since a blocked signal stays pending instead of ending the process, and
  // new threads inherit the mask. A signal that arrives before Wait is therefore not lost: the
  // descriptor is already readable when the poll begins.
  StopRequest() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    descriptor = signalfd(-1, &signals, SFD_CLOEXEC);
  }
  ~StopRequest() { close(descriptor); }

  /// Returns on a stop signal or, if asked, once nobody holds the other end of standard input.
  void Wait(bool endsWithInput) const {
    // An entry whose descriptor is -1 is skipped by poll, so without endsWithInput only the
    // signals count. Standard input asks for no events: bytes that arrive on it wake nobody, but a
    // hang-up is reported regardless.
    pollfd watched[] = {{.fd = descriptor, .events = POLLIN}, {.fd = endsWithInput ? STDIN_FILENO : -1}};
    // The timeout of -1 waits without end. An interrupted poll is begun again, as returning here
    // would stop the server.
    while (poll(watched, std::size(watched), -1) < 0 && errno == EINTR) {
    }
  }

 private:
  int descriptor;
};

// Runs before the server is made, because the heap bound has to be set while there is one thread.
void PrepareProcess() {
  // A lost peer and a full disk are errors to answer, not reasons to die.
  signal(SIGPIPE, SIG_IGN);
  // With this signal ignored, a write past the file size limit fails with an error code that the
  // caller can handle.
  signal(SIGXFSZ, SIG_IGN);
  // A process may raise its soft limit as far as the hard one without privileges: with 1024 soft
  // and 4096 hard, it gets 4096 descriptors. If either call fails, the server goes on with the
  // limit it had.
  if (rlimit files; getrlimit(RLIMIT_NOFILE, &files) == 0) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  // Before any thread starts, so that none of them holds a heap beyond the bound.
  LimitThreadHeaps();
}

/// A server with many matches touches a little of each of them for every message, so that finding that memory
/// (the processor's translation of its addresses) costs more than the work done in it. Where the system gives
/// huge pages only to the programs that ask for them, the C library asks for its heap when its settings say
/// so, and it reads them only as a program starts: so the server starts itself once more with them, unless
/// the library's settings were chosen already. If that cannot be done, it runs on as it is.
void AskForHugePages(char** arguments) {
  constexpr const char* SETTINGS = "GLIBC_TUNABLES";
  // This also ends the restart: the second run finds the variable that the first one set, returns
  // here and goes on to serve.
  if (std::getenv(SETTINGS) != nullptr) return;
  // The heap grows in steps large enough to be given whole huge pages.
  std::error_code unknown;
  // The link is resolved first because running the link itself would give the process the name
  // "exe".
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", unknown);
  if (unknown) return;
  // Set before execv, which hands on the current environment. The padding of 67108864 bytes is 64
  // MiB.
  setenv(SETTINGS, "glibc.malloc.hugetlb=1:glibc.malloc.top_pad=67108864", 1);
  // By its own name, which the system shows as the process's.
  execv(program.c_str(), arguments);
  // Reached only when execv failed, since a successful one does not return. Removing the variable
  // keeps it from programs that this process may start later.
  unsetenv(SETTINGS);
}

// The order of the locals matters: they are destroyed in reverse, so the server goes first, while
// its clock still exists and the stop signals are still blocked.
void Serve(const ServerSettings& settings, bool isPrivate) {
  PrepareProcess();
  // Made before the server, so that threads started by the server's constructor inherit the
  // blocked signals.
  const StopRequest stop;
  SystemClock clock;
  const Server server(settings, clock);
  fmt::print("{}{}\n", tarvocore::SERVER_LISTENING_PREFIX, server.Url());
  // Output to a pipe is held in a buffer, so without the flush a parent process waiting for this
  // line might not see it while the server runs.
  std::fflush(stdout);
  stop.Wait(isPrivate);
}

// The gift is taken by value, so the rewards are added to a copy. All of them are parsed before
// the backend is opened: one malformed reward ends the command with nothing queued.
void Give(const ServerSettings& settings, const std::string& player, tarvocore::StartupGift gift,
          const std::vector<std::string>& rewards) {
  for (const std::string& reward : rewards) {
    const std::vector<std::string> pieces = Split(reward, '=');
    // "GD=500" gives two pieces and the amount 500. Any other number of pieces, as in "GD=5=6",
    // leaves the amount empty, as does a second piece that ParseInt rejects, and both end in the
    // same error.
    const auto amount = pieces.size() == 2 ? ParseInt(pieces[1]) : std::nullopt;
    if (!amount) throw std::invalid_argument(reward + " is not of the form ID=AMOUNT");
    gift.Rewards.push_back({pieces[0], *amount});
  }
  const SystemClock clock;
  Backend backend(settings, clock);
  QueueGift(backend, player, gift);
  fmt::print("{} gets the gift after the next log-in.\n", player);
}

// Reads the time once, ahead of the write, and keeps the resulting season outside the lambda so
// that it can be printed after Write has returned.
void EndPeriod(const ServerSettings& settings, SeasonPeriod period) {
  const SystemClock clock;
  Backend backend(settings, clock);
  const DateTime now = backend.Now();
  tarvocore::CurrentSeasonTitleData season;
  backend.Storage.Write([&](Sql& sql) { season = EndSeasonPeriod(sql, backend.Title, now, period); });
  // The term is stored counting from 0 and shown counting from 1: a CurrentTerm of 0 is printed as
  // term 1.
  fmt::print("Season {} term {} of {} runs until {}.\n", season.CurrentSeason, season.CurrentTerm + 1,
             season.MaxTerms, season.EndTime);
}

// Binds each option to a field of the caller's settings, which must therefore outlive the parse.
// The helper takes its value as auto&, so addresses, counts and durations share it.
void AddOnlineOptions(CLI::App& app, OnlineSettings& online) {
  const auto add = [&app](const char* name, auto& value, const char* help, const CLI::Validator& check) {
    // Clearing the description keeps the validator's own text out of the help, while the check
    // itself still applies.
    app.add_option(name, value, help)->check(check.description(""))->group("Online matches");
  };
  // Zero is inside the range because it asks for a free port.
  const CLI::Range port(0, MAX_PORT);
  // The lower end is above zero, so a duration or rate of 0 is refused here instead of meaning "no
  // bound", as it does for some other options.
  const CLI::Range positive(0.001, 1e6);
  add("--public-address", online.PublicAddress, "The address that players are sent to", CLI::ValidIPV4);
  add("--match-port", online.MatchPort, "The match server's port; 0 takes a free one", port);
  add("--battle-port", online.BattlePort, "The battle server's port; 0 takes a free one", port);
  add("--capacity", online.Capacity,
      "Connections to each of the two; when full, one that has not authorised makes room, or one not in a "
      "match",
      CLI::Range(2, 200'000));
  add("--online-connections-per-address", online.ConnectionsPerAddress,
      "Of them from one address; 0 for no bound", CLI::Range(0, 200'000));
  add("--threads", online.Threads, "The battle server's network threads", CLI::Range(1, 64));
  add("--authorize-seconds", online.AuthorizeSeconds,
      "To authorise, from the connection's start, and to hang up once no longer served", positive);
  add("--handshake-seconds", online.HandshakeSeconds, "Once authorised, to ask for a match or a room",
      positive);
  add("--search-seconds", online.SearchSeconds, "To find an opponent", positive);
  add("--room-seconds", online.RoomSeconds, "For the second player to come to a room", positive);
  add("--silence-seconds", online.SilenceSeconds, "To load, and between two messages", positive);
  add("--messages-per-second", online.MessagesPerSecond, "The most that a player may send", positive);
  add("--send-queue-bytes", online.SendQueueBytes, "The most that may wait for a player", positive);
  // Added directly, as the helper above makes options that take a value and need a validator.
  app.add_flag("--accept-player-ids", online.AcceptPlayerIds,
               "For development: take a player's id for a ticket")
      ->group("Online matches");
}

// Each option passes its own least value: 0 where the option may be switched off or reserve
// nothing, and 1 where at least one connection, socket or second is required.
void AddConnectionOptions(CLI::App& app, ConnectionLimits& limits) {
  const auto add = [&app](const char* name, int& value, const char* help, int least) {
    app.add_option(name, value, help)
        ->check(CLI::Range(least, 1'000'000).description(""))
        ->group("Connections");
  };
  add("--connections", limits.Connections, "HTTP and chat connections in all", 1);
  add("--connections-per-address", limits.PerAddress, "From one address or IPv6 /64; 0 for no bound", 0);
  // Only the number's own range is checked here. Its relation to --connections can be judged only
  // when both are known, so Run does that after the parse.
  add("--kept-for-requests", limits.KeptForRequests, "Of them, those that chat sockets never take", 0);
  add("--chat-devices", limits.ChatDevicesPerPlayer, "Chat sockets of one player at once", 1);
  add("--chat-sockets-per-address", limits.ChatSocketsPerAddress,
      "Signed-in chat sockets from one address or IPv6 /64; 0 for no bound", 0);
  add("--request-seconds", limits.RequestSeconds,
      "To send a whole request, from the connection's start or the last answer", 1);
  add("--least-answer-rate", limits.LeastAnswerBytesPerSecond,
      "Bytes a second at which a client takes an answer, on average after the grace; 0 for none", 0);
  add("--answer-grace-seconds", limits.AnswerGraceSeconds, "At an answer's start, before that rate", 0);
  add("--stall-seconds", limits.StallSeconds,
      "An answer that the client takes nothing of for so long makes room when places run out", 0);
}

// These options share one range that starts at 0, in keeping with the footer's rule that a limit
// of 0 is off.
void AddLimitOptions(CLI::App& app, PlayerLimits& limits) {
  const auto add = [&app](const char* name, auto& value, const char* help) {
    app.add_option(name, value, help)
        ->check(CLI::Range(0, 1'000'000).description(""))
        ->group("Limits on players");
  };
  add("--player-request-burst", limits.PlayerRequestBurst, "API requests that a player may send at once");
  add("--player-requests-per-second", limits.PlayerRequestsPerSecond, "And then each second");
  add("--accounts-per-address-hour", limits.AccountsPerAddressHour, "New accounts from one address");
  add("--new-accounts-per-minute", limits.NewAccountsPerMinute,
      "New accounts from all addresses, half kept for addresses that have made none lately");
  add("--logins-per-address-minute", limits.LoginsPerAddressMinute,
      "Log-ins without a password from one address");
  add("--passwords-per-address-minute", limits.PasswordsPerAddressMinute,
      "Log-ins and registrations with a password from one address");
  add("--free-password-attempts", limits.FreePasswordAttempts,
      "Wrong passwords for an account from one address before it rests");
  add("--wrong-password-seconds", limits.WrongPasswordSeconds,
      "How long an address that gave a wrong password, and the account guessed, wait behind others for "
      "passwords to be checked");
  add("--events-per-player-day", limits.EventsPerPlayerDay, "Player events that a player may write");
  add("--changes-per-player-day", limits.ChangesPerPlayerDay, "Changing requests that a player may make");
  add("--tickets-per-player", limits.TicketsPerPlayer,
      "Sessions, chat tokens and match tickets of each player; a new one ends the oldest");
  add("--shortest-tour-stage-seconds", limits.ShortestTourStageSeconds,
      "The least time from a tour stage's start to its end");
  add("--tour-stages-per-day", limits.TourStagesPerDay, "Tour stages that a player may finish");
  add("--shortest-ranked-match-seconds", limits.ShortestRankedMatchSeconds,
      "A ranked match played for less earns its winner nothing");
  add("--ranked-results-per-pair-day", limits.RankedResultsPerPairDay,
      "Ranked results between the same two players in 24 hours that earn");
  add("--wins-over-new-accounts-day", limits.WinsOverNewAccountsDay,
      "Wins over new accounts in 24 hours that earn their winner anything");
  add("--new-account-hours", limits.NewAccountHours, "An account younger than this counts as new");
  add("--new-account-matches", limits.NewAccountMatches,
      "An account with fewer ranked results that earned, against established players, counts as new");
  add("--established-opponents", limits.EstablishedOpponents,
      "An account whose results that earned were against fewer different established players counts as new; "
      "0: against any");
  add("--rematch-seconds", limits.RematchSeconds,
      "Two who met in a ranked match this recently are not paired again while others search");
}

// Sets the defaults, describes the options, parses, checks combinations and then picks the job.
// Returns the exit status; a bad combination is thrown to main.
int Run(int argumentCount, char** arguments) {
  const std::filesystem::path content = ContentDirectory();
  // These values are the defaults, and they have to be in place before the options are added,
  // because the help text captures them at that moment.
  ServerSettings settings{.DataDirectory = "server-data",
                          .TitleDataDirectory = content / "title_data",
                          .ContentDirectory = content / "packages"};
  bool isPrivate = false;
  std::int32_t clockOffset = 0;

  CLI::App app("The Tarvo server: accounts, player data, chat, content and online matches.", "tarvo-server");
  app.footer(
      "TARVO_CONTENT_KEY, TARVO_ACCOUNT_KEY and TARVO_STORE_KEY replace the keys that are made in the data "
      "folder.\n"
      "A limit on players of 0 is off.");
  // Has to come before the options, since each one copies these defaults when it is created.
  app.option_defaults()->always_capture_default();
  app.add_option("--data", settings.DataDirectory, "The folder for the database and the keys");
  // The check follows the library's convention: an empty string accepts the value, and any other
  // string is the error shown.
  app.add_option("--database", settings.Database,
                 "A PostgreSQL database, as postgresql://USER@HOST/NAME, in place of the data folder's")
      ->check([](const std::string& value) {
        return IsPostgresAddress(value) ? "" : "must begin with postgresql://";
      });
  app.add_option(
         "--database-seconds", settings.DatabaseSeconds,
         fmt::format("How long a new connection to that database, and each of its answers, is awaited "
                     "before the request is answered as unavailable, and a stopping server waits for "
                     "it; a change of the tables at the start waits {} minutes at least",
                     MIGRATION_ANSWER_BOUND.count()))
      ->check(CLI::Range(1, 86'400));
  app.add_option("--title-data", settings.TitleDataDirectory, "The folder of title data and news");
  app.add_option("--content", settings.ContentDirectory, "The folder of content packages");
  auto* address = app.add_option("--address", settings.Address, "The address to listen on");
  // The pointer is kept so that it can be asked after the parse whether the port was given.
  auto* port =
      app.add_option("--port", settings.Port, "The port; 0 takes a free one")->check(CLI::Range(0, MAX_PORT));
  app.add_flag("--development", settings.Development, "Accept sign-ins that cannot be verified");
  // Excluding --address makes the parser refuse the two together.
  app.add_flag("--private", isPrivate,
               "Serve one game as its child: --development on a free port, until standard input closes")
      ->excludes(address);
  auto* certificate = app.add_option("--tls-cert", settings.Tls.Certificate,
                                     "A PEM certificate chain: the port then speaks HTTPS and WSS alone")
                          ->check(CLI::ExistingFile);
  app.add_option("--tls-key", settings.Tls.Key, "The PEM private key of --tls-cert")
      ->check(CLI::ExistingFile)
      ->needs(certificate);
  // Completes the pair: the key already needs the certificate, and now the certificate needs the
  // key. It is done by name and down here because the key's option did not exist when the
  // certificate's was made.
  certificate->needs("--tls-key");
  app.add_option("--trusted-proxy", settings.TrustedProxy,
                 "The address of a proxy in front, whose X-Forwarded-For gives the player's address");
  app.add_option("--password-workers", settings.PasswordWorkers,
                 "Threads that check passwords, beside a quarter as many for new ones; 0: one for each core, "
                 "as memory and any bound on the address space (ulimit -v) allow")
      ->check(CLI::Range(0, 256));
  app.add_option("--wrong-password-workers", settings.WrongPasswordWorkers,
                 "Of those that check passwords, the threads that may check for addresses that gave a wrong "
                 "password lately, or for guessed accounts; 0: a quarter")
      ->check(CLI::Range(0, 256));
  app.add_option("--clock-offset", clockOffset, "Seconds to add to the clock, to try out events and seasons");
  // The transformer turns the word into the enum's value and refuses unknown words. The default
  // string at the end affects only what the help shows; it does not set the role.
  app.add_option("--role", settings.Role,
                 "all: the backend with a battle server of its own; backend: without one, sending players to "
                 "those of other processes on the same database; battle: only a battle server for them")
      ->transform(CLI::CheckedTransformer(std::map<std::string, ServerRole>{{"all", ServerRole::All},
                                                                            {"backend", ServerRole::Backend},
                                                                            {"battle", ServerRole::Battle}})
                      .description(""))
      ->type_name("ROLE")
      ->default_str("all");

  AddConnectionOptions(app, settings.Connections);
  AddOnlineOptions(app, settings.Online);
  AddLimitOptions(app, settings.Limits);

  std::string player;
  std::vector<std::string> rewards;
  tarvocore::StartupGift gift{.Title = "A gift", .Message = "Something has arrived for you."};
  // Fallthrough lets the main options follow the command's name, so "gift PLAYER GD=500 --data
  // DIR" still reaches --data.
  CLI::App* giving =
      app.add_subcommand("gift", "Queue a gift that a player receives at the next start")->fallthrough();
  giving->add_option("player", player, "The player's id, user name or display name")->required();
  // A vector takes several words, so more than one reward can be given. The empty default string
  // keeps a captured default out of the help.
  giving->add_option("rewards", rewards, "What to give, such as GD=500 doral_01=15")
      ->required()
      ->default_str("");
  giving->add_option("--title", gift.Title, "The popup's title, without commas");
  giving->add_option("--message", gift.Message, "The popup's text, without commas");
  giving->add_option("--rarity", gift.Rarity, "Which chest holds it")->check(CLI::Range(0, 3));
  // A starting value only: the period is required, so a successful parse of "end" overwrites it.
  SeasonPeriod period = SeasonPeriod::Term;
  CLI::App* ending =
      app.add_subcommand("end", "End the current term or season now; players collect its chests")
          ->fallthrough();
  ending->add_option("period", period, "term, or season")
      ->required()
      ->transform(CLI::CheckedTransformer(std::map<std::string, SeasonPeriod>{
          {"term", SeasonPeriod::Term}, {"season", SeasonPeriod::Season}}));
  // The macro returns from Run on a parse error and also after --help, with the library's exit
  // code, so nothing below runs in those cases.
  CLI11_PARSE(app, argumentCount, arguments);

  // Equal numbers are refused too: keeping 100 of 100 connections would leave no place for a chat
  // socket, while keeping 99 leaves one.
  if (settings.Connections.KeptForRequests >= settings.Connections.Connections) {
    throw std::invalid_argument("--kept-for-requests must leave some of the --connections");
  }
  if (isPrivate && settings.Role != ServerRole::All) {
    throw std::invalid_argument("--private serves one game alone, in the role all");
  }
  settings.ClockOffset = std::chrono::seconds(clockOffset);
  // The "or" preserves a --development given by itself, and --private adds it.
  settings.Development |= isPrivate;
  // A free port is only the default of --private: a port named on the command line is kept.
  if (isPrivate && port->empty()) settings.Port = 0;
  // Asks by name, as the option was made inside a helper that returns no pointer to it.
  if (isPrivate && app.count("--capacity") == 0) settings.Online.Capacity = PRIVATE_CAPACITY;
  // The two commands work on a backend of their own and return without starting a server.
  if (giving->parsed()) {
    Give(settings, player, gift, rewards);
  } else if (ending->parsed()) {
    EndPeriod(settings, period);
  } else {
    // The game's own server holds one player, for whom the larger heap would buy nothing.
    if (!isPrivate) AskForHugePages(arguments);
    Serve(settings, isPrivate);
  }
  return 0;
}

}  // namespace
}  // namespace tarvo

// Handlers are tried in order, so the one for a full disk stands before the general one and can
// return its own status. Catching here also guarantees that the stack is unwound, which runs the
// destructors of the server and the storage.
int main(int argumentCount, char** arguments) {
  try {
    return tarvo::Run(argumentCount, arguments);
  } catch (const tarvo::StorageFull& error) {
    fmt::print(stderr, "tarvo-server: {}\n", error.what());
    return tarvo::NO_SPACE_EXIT_STATUS;
  } catch (const std::exception& error) {
    fmt::print(stderr, "tarvo-server: {}\n", error.what());
    return 1;
  }
}
