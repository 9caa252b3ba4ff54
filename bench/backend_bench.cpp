// A real server under load from many loopback clients, first with few accounts and then with many.

#include <fmt/core.h>

#include <atomic>
#include <cstdlib>
#include <future>

#include "base/random_source.h"
#include "base/system_clock.h"
#include "benchmark.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/accounts.h"
#include "server/accounts/new_player.h"
#include "server/accounts/player.h"
#include "server/accounts/tickets.h"
#include "server/backend.h"
#include "support/api_client.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

constexpr int CLIENTS = 32;
constexpr int FEW_ACCOUNTS = 1'000;
constexpr int MANY_ACCOUNTS = 100'000;
constexpr int ACCOUNTS_PER_TRANSACTION = 1'000;
constexpr int MAX_WINS = 300;
constexpr double WARM_UP_SECONDS = 2;
constexpr double SECONDS_EACH = 4;
// The short form: a glimpse of each rate, and a smaller crowd.
constexpr double SHORT_SECONDS_EACH = 0.5;
constexpr int SHORT_MANY_ACCOUNTS = 2'000;
constexpr const char* START_UP_READS =
    R"({"VirtualCurrencies": true, "UserData": true, "UserReadOnlyData": true, "PlayerStatistics": true})";

/// Steps a second of `threads` threads. Each calls `makeStep` with its number, and then repeats the step.
template <class MakeStep>
double Rate(int threads, MakeStep makeStep) {
  std::atomic<std::int64_t> steps = 0;
  const double seconds = IsShortRun() ? SHORT_SECONDS_EACH : SECONDS_EACH;
  const double start = WallSeconds() + (IsShortRun() ? 0 : WARM_UP_SECONDS);
  std::vector<std::future<void>> runs;
  for (int number = 0; number < threads; ++number) {
    runs.push_back(std::async(std::launch::async, [&, number] {
      for (auto step = makeStep(number); WallSeconds() < start + seconds;) {
        step();
        steps += WallSeconds() >= start;
      }
    }));
  }
  for (auto& run : runs)
    run.get();
  return static_cast<double>(steps) / seconds;
}

std::string DeviceId(int number) {
  return fmt::format("bench-device-{}", number);
}

class LoadedServer {
 public:
  /// Adds players, each with a name, a session and a place on a leaderboard, straight to the database.
  void GrowTo(int accountCount) {
    const SystemClock clock;
    Backend backend({.DataDirectory = server.DataDirectory(),
                     .Database = server.Database().Address(),
                     .TitleDataDirectory = server.TitleDataDirectory()},
                    clock);
    while (std::ssize(tickets) < accountCount) {
      backend.Storage.Write([&](Sql& sql) {
        for (int added = 0; added < ACCOUNTS_PER_TRANSACTION; ++added)
          AddPlayer(sql, backend);
      });
    }
  }

  /// The reads of a start-up and of the leaderboards, as players drawn from all.
  double ReadsPerSecond() {
    const std::pair<const char*, const char*> reads[] = {
        {"GetCombinedInfo", START_UP_READS},
        {"GetAccountInfo", "{}"},
        {"GetLeaderboard", R"({"StatisticName": "wins", "MaxResultsCount": 25})"},
        {"GetLeaderboardAroundPlayer", R"({"StatisticName": "wins"})"},
        {"GetFriendLeaderboard", R"({"StatisticName": "wins"})"},
    };
    return Rate(CLIENTS, [&](int number) {
      return [&, client = ApiClient(server.Port()), dice = SeededRandom(number)]() mutable {
        client.Ticket = dice.Pick(tickets);
        const auto& [operation, body] = dice.Pick(reads);
        if (client.Post(operation, body).Status != 200) throw std::runtime_error(operation);
      };
    });
  }

  double LoginsPerSecond() {
    return Rate(CLIENTS, [&](int number) {
      return [&, client = ApiClient(server.Port()), dice = SeededRandom(number)]() mutable {
        client.LogIn(DeviceId(dice.Range(0, FEW_ACCOUNTS)));
      };
    });
  }

  /// Each call pays gems for a new tour.
  double PaymentsPerSecond() {
    return Rate(CLIENTS, [&](int number) {
      ApiClient client(server.Port());
      client.Ticket = tickets[number];
      Json info = client.Run("getActiveTours")["TourInfoList"].At(0);
      return [client = std::move(client), info]() mutable {
        info = client.Run("replaceActiveTour",
                          Json::Object({{"OldTourID", info.At("Tour")["Id"]}, {"RefreshType", "Replace"}}));
      };
    });
  }

  /// Start-up reads with a tour replacement every fourth step, from clients spread over this many server
  /// processes on the one database.
  double MixedPerSecond(int processes) {
    std::vector<std::unique_ptr<TestServer>> others;
    std::vector<int> ports = {server.Port()};
    for (int added = 1; added < processes; ++added) {
      TestServerOptions options = Options();
      options.Beside = &server;
      ports.push_back(others.emplace_back(std::make_unique<TestServer>(options))->Port());
    }
    return Rate(CLIENTS, [&](int number) {
      ApiClient client(ports[number % ports.size()]);
      client.Ticket = tickets[number];
      Json tourId = client.Run("getActiveTours")["TourInfoList"].At(0)["Tour"]["Id"];
      return [client = std::move(client), tourId, step = 0]() mutable {
        if (++step % 4 == 0) {
          tourId =
              client
                  .Run("replaceActiveTour", Json::Object({{"OldTourID", tourId}, {"RefreshType", "Replace"}}))
                  .At("Tour")["Id"];
        } else if (client.Post("GetCombinedInfo", START_UP_READS).Status != 200) {
          throw std::runtime_error("GetCombinedInfo");
        }
      };
    });
  }

  /// The smallest durable change, with the server's settings and on its disk, or on its database server.
  double BareCommitsPerSecond() const {
    const TestDatabase& database = server.Database();
    Sql sql(database.IsPostgres() ? database.Location() : (server.DataDirectory() / "bare.db").string());
    sql.RunScript("CREATE TABLE counter (value INTEGER); INSERT INTO counter VALUES (0)");
    return Rate(1, [&](int) { return [&] { sql.Run("UPDATE counter SET value = value + 1"); }; });
  }

 private:
  void AddPlayer(Sql& sql, const Backend& backend) {
    const int number = static_cast<int>(tickets.size());
    const DateTime now = backend.Now();
    Player player(sql, CreatePlayer(sql, backend.Title, now), now);
    Accounts(sql).AddDevice(player.Id(), DeviceId(number));
    Accounts(sql).SetDisplayName(player.Id(), fmt::format("Player{}", number));
    player.SetStatistic(tarvocore::WinsPlayFabKey, random.Range(0, MAX_WINS));
    tickets.push_back(IssueTicket(sql, player.Id(), TicketPurpose::Session, now + std::chrono::days(1), 0));
  }

  // Each client sends as fast as the server answers, far faster than a player may.
  static TestServerOptions Options() {
    return {.TitleData = {{"server/NewPlayer", R"({"Currencies": {"GM": 100000000}})"}},
            .Arguments = {"--player-request-burst", "0", "--logins-per-address-minute", "0",
                          "--tickets-per-player", "0", "--changes-per-player-day", "0"}};
  }

  TestServer server{Options()};
  SeededRandom random{1};
  std::vector<std::string> tickets;
};

/// A PostgreSQL server, on which the run makes a database of its own; empty for SQLite.
std::string databaseServer;

Json Run() {
  if (!databaseServer.empty()) setenv("TARVO_TEST_DATABASE", databaseServer.c_str(), 1);
  LoadedServer server;
  server.GrowTo(FEW_ACCOUNTS);
  const double reads = server.ReadsPerSecond();
  const double logins = server.LoginsPerSecond();
  const double payments = server.PaymentsPerSecond();
  const double bareCommits = server.BareCommitsPerSecond();
  const double mixed = server.MixedPerSecond(1);
  const double mixedOnTwo = server.MixedPerSecond(2);
  const double mixedOnFour = server.MixedPerSecond(4);
  server.GrowTo(IsShortRun() ? SHORT_MANY_ACCOUNTS : MANY_ACCOUNTS);
  const double readsAtScale = server.ReadsPerSecond();
  return Json::Object({{"payments_per_s", std::lround(payments)},
                       {"bare_commits_per_s", std::lround(bareCommits)},
                       {"commit_ratio", Rounded(payments / bareCommits)},
                       {"reads_per_s", std::lround(reads)},
                       {"logins_per_s", std::lround(logins)},
                       {"scale_ratio", Rounded(readsAtScale / reads)},
                       {"mixed_per_s", std::lround(mixed)},
                       {"scale_2", Rounded(mixedOnTwo / mixed)},
                       {"scale_4", Rounded(mixedOnFour / mixed)}});
}

const RegisterBenchmark REGISTRATION(
    "backend", "The server's changes, reads and log-ins under load", Run,
    {{"--database", &databaseServer,
      "A PostgreSQL server, as postgresql://USER@HOST/NAME, on which to make a "
      "database for the run"}});

}  // namespace
}  // namespace tarvo
