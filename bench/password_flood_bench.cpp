// A player's password log-in beside wrong passwords from many addresses, each within its own limits, and
// beside guesses and sign-ups from ever-new addresses; and a newcomer's registration beside those sign-ups.

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <span>
#include <thread>

#include "benchmark.h"
#include "core/progression/backend_api.h"
#include "support/api_client.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

constexpr std::uint32_t OWNER = 0x7F000003;          // 127.0.0.3, and for each flood the next
constexpr std::uint32_t FIRST_GUESSER = 0x7F000201;  // 127.0.2.1
// Each log-in of the owner beside a flood from ever-new addresses comes from a new address too, as from a
// phone on the move, and so does each newcomer's registration.
constexpr std::uint32_t FIRST_ROAMING_OWNER = 0x7F030001;  // 127.3.0.1
constexpr std::uint32_t FIRST_NEWCOMER = 0x7F040001;
constexpr std::uint32_t FIRST_FRESH_GUESSER = 0x7F100000;  // 127.16.0.0: room for a million
constexpr std::uint32_t FIRST_FRESH_SIGN_UP = 0x7F200000;
constexpr int SENDERS_PER_ADDRESS = 2;
constexpr int FLOODS[] = {40, 130};
constexpr int LOGINS_MEASURED = 10;  // Within the bound of the owner's address.
constexpr int SHORT_FLOODS[] = {10};
constexpr int SHORT_LOGINS_MEASURED = 3;
/// The flood is measured once each address has given a wrong password, or after this long at the most.
constexpr double LONGEST_WARM_UP_SECONDS = 30;
constexpr double WARM_UP_STEP_SECONDS = 0.1;
constexpr double SECONDS_BETWEEN_LOGINS = 0.25;
constexpr double LONGEST_WAIT_SECONDS = 3;

constexpr double FRESH_GUESSES_PER_SECOND = 60;
constexpr double FRESH_SIGN_UPS_PER_SECOND = 20;
/// Enough that a paced flood keeps its pace while its answers take seconds.
constexpr int PACED_SENDERS = 256;
constexpr double FRESH_WARM_UP_SECONDS = 3;
constexpr double SECONDS_BETWEEN_ROAMING_LOGINS = 0.5;
constexpr double SECONDS_BETWEEN_TOKENLESS_LOGINS = 2;
constexpr double SECONDS_BETWEEN_NEWCOMERS = 1;
constexpr double SHORT_FLOOD_SECONDS = 3;

const Json OWNER_CREDENTIALS = Json::Parse(R"({"Username": "Marta", "Password": "lantern-9"})");
const Json GUESS = Json::Parse(R"({"Username": "Marta", "Password": "a-guess"})");
const Json SIGN_UP = Json::Parse(R"({"Password": "password"})");

/// How long each flood from ever-new addresses runs; a short run takes a few seconds.
std::string floodSeconds = "40";

double FloodSeconds() {
  return IsShortRun() ? SHORT_FLOOD_SECONDS : std::stod(floodSeconds);
}

void Pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

Json WithTitle(Json body) {
  body.Set("TitleId", tarvocore::TITLE_ID);
  return body;
}

/// Wrong passwords from so many addresses, each sent again as soon as its limit lets it through.
class Flood {
 public:
  Flood(int port, int addresses) : hasFailed(addresses) {
    for (int address = 0; address < addresses; ++address) {
      for (int sender = 0; sender < SENDERS_PER_ADDRESS; ++sender) {
        senders.emplace_back([this, port, address](std::stop_token stop) {
          Guess(ApiClient(port, FIRST_GUESSER + address), hasFailed[address], stop);
        });
      }
    }
  }

  /// Stops all senders before waiting for any.
  ~Flood() {
    for (std::jthread& sender : senders)
      sender.request_stop();
  }

  /// Waits until every address has had a wrong password checked.
  void WarmUp() const {
    for (const double end = WallSeconds() + LONGEST_WARM_UP_SECONDS;
         failedAddresses < std::ssize(hasFailed) && WallSeconds() < end;)
      Pause(WARM_UP_STEP_SECONDS);
  }

  /// Wrong passwords that were checked, and so hashed, in a second since the start.
  double CheckedPerSecond() const { return checked / (WallSeconds() - start); }

 private:
  void Guess(ApiClient guesser, std::atomic<bool>& addressHasFailed, const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      int retryAfter = 0;
      try {
        const HttpAnswer answer = guesser.Post("LoginWithUsername", WithTitle(GUESS).Dump());
        if (answer.ErrorCode() == 2003) {
          ++checked;
          failedAddresses += !addressHasFailed.exchange(true);
        }
        const std::string field = answer.Field("Retry-After");
        retryAfter = field.empty() ? 0 : std::stoi(field);
      } catch (const ConnectionLost&) {
      }
      Pause(std::min<double>(retryAfter, LONGEST_WAIT_SECONDS));
    }
  }

  const double start = WallSeconds();
  std::atomic<int> checked = 0;
  std::vector<std::atomic<bool>> hasFailed;
  std::atomic<int> failedAddresses = 0;
  std::vector<std::jthread> senders;
};

/// One request after another at a steady pace, each from an address that never asked before, until it is
/// destroyed. Counts the answers by their error code, -1 for a lost connection.
class PacedFlood {
 public:
  PacedFlood(int port, double perSecond, std::string operation, Json (*body)(int number),
             std::uint32_t firstAddress)
      : port(port),
        perSecond(perSecond),
        operation(std::move(operation)),
        body(body),
        firstAddress(firstAddress) {
    for (int sender = 0; sender < PACED_SENDERS; ++sender)
      senders.emplace_back([this](std::stop_token stop) { Send(stop); });
  }

  ~PacedFlood() {
    for (std::jthread& sender : senders)
      sender.request_stop();
    due.notify_all();
  }

  int Answered(int code) {
    const std::scoped_lock lock(mutex);
    return codes[code];
  }
  double PerSecond(int code) { return Answered(code) / (WallSeconds() - start); }

 private:
  void Send(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      const int number = next++;
      const auto dueTime = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(start + number / perSecond - WallSeconds()));
      {
        std::unique_lock lock(mutex);
        if (due.wait_until(lock, stop, dueTime, [] { return false; }) || stop.stop_requested()) return;
      }
      int code = -1;
      try {
        code = ApiClient(port, firstAddress + number)
                   .Post(operation, WithTitle(body(number)).Dump())
                   .ErrorCode();
      } catch (const ConnectionLost&) {
      }
      const std::scoped_lock lock(mutex);
      ++codes[code];
    }
  }

  const int port;
  const double perSecond;
  const std::string operation;
  Json (*const body)(int number);
  const std::uint32_t firstAddress;
  const double start = WallSeconds();
  std::atomic<int> next = 0;
  std::mutex mutex;
  std::condition_variable_any due;
  std::map<int, int> codes;
  std::vector<std::jthread> senders;
};

/// The seconds that each of the owner's log-ins took; -1 for one that was refused.
std::vector<double> OwnersLogIns(int port, std::uint32_t source, std::string& token) {
  ApiClient owner(port, source);
  owner.DeviceToken = token;
  std::vector<double> seconds;
  const int logins = IsShortRun() ? SHORT_LOGINS_MEASURED : LOGINS_MEASURED;
  for (int login = 0; login < logins; ++login) {
    Json body = OWNER_CREDENTIALS;
    body.Set("DeviceToken", owner.DeviceToken);
    const double start = WallSeconds();
    const int code = owner.LogInBy("LoginWithUsername", body);
    if (code != 0) fmt::print("refused with {}\n", code);
    seconds.push_back(code == 0 ? WallSeconds() - start : -1);
    Pause(SECONDS_BETWEEN_LOGINS);
  }
  token = owner.DeviceToken;
  return seconds;
}

/// Log-ins of the owner, each from a new address, one every `pause` seconds until `end`: with the token that
/// the last one was handed, or, without `token`, as a game that sends none. -1 for one that was refused.
std::vector<double> RoamingLogIns(int port, std::uint32_t firstAddress, std::string* token, double pause,
                                  double end) {
  std::vector<double> seconds;
  for (std::uint32_t address = firstAddress; WallSeconds() < end; ++address) {
    ApiClient owner(port, address);
    Json body = OWNER_CREDENTIALS;
    if (token) body.Set("DeviceToken", *token);
    const double start = WallSeconds();
    int code = -1;
    try {
      code = owner.LogInBy("LoginWithUsername", body);
    } catch (const ConnectionLost&) {
    }
    if (code != 0) fmt::print("refused with {}\n", code);
    seconds.push_back(code == 0 ? WallSeconds() - start : -1);
    if (token && code == 0) *token = owner.DeviceToken;
    Pause(pause);
  }
  return seconds;
}

/// A newcomer's registration, from a new address, one every so often until `end`. -1 for one refused.
std::vector<double> NewcomersRegistering(int port, double end) {
  std::vector<double> seconds;
  for (int number = 0; WallSeconds() < end; ++number) {
    ApiClient newcomer(port, FIRST_NEWCOMER + number);
    const double start = WallSeconds();
    int code = -1;
    try {
      code = newcomer.LogInBy(
          "RegisterAccount",
          Json::Object({{"Username", fmt::format("newcomer{}", number)}, {"Password", "harbour-3"}}));
    } catch (const ConnectionLost&) {
    }
    if (code != 0) fmt::print("a newcomer was refused with {}\n", code);
    seconds.push_back(code == 0 ? WallSeconds() - start : -1);
    Pause(SECONDS_BETWEEN_NEWCOMERS);
  }
  return seconds;
}

void Describe(Json& figures, const std::string& name, const std::vector<double>& seconds) {
  const auto refused = static_cast<int>(std::ranges::count(seconds, -1.0));
  std::vector<double> served;
  std::ranges::copy_if(seconds, std::back_inserter(served), [](double each) { return each >= 0; });
  fmt::print("{:<32} median {:.3f} s, p90 {:.3f} s, slowest {:.3f} s, {} of {} refused\n", name,
             Percentile(served, 0.5), Percentile(served, 0.9), served.empty() ? 0 : std::ranges::max(served),
             refused, seconds.size());
  for (const double each : seconds)
    fmt::print(" {:.2f}", each);
  fmt::print("\n");
  std::fflush(stdout);
  figures.Set(name + "_median_s", Rounded(Percentile(served, 0.5)));
  figures.Set(name + "_p90_s", Rounded(Percentile(served, 0.9)));
  figures.Set(name + "_max_s", Rounded(served.empty() ? 0 : std::ranges::max(served)));
  figures.Set(name + "_refused", refused);
}

/// Wrong passwords for the owner's account, each from an address that never asked before.
void BesideFreshGuesses(int port, std::string& token, Json& figures) {
  PacedFlood flood(
      port, FRESH_GUESSES_PER_SECOND, "LoginWithUsername", [](int) { return GUESS; }, FIRST_FRESH_GUESSER);
  Pause(FRESH_WARM_UP_SECONDS);
  const double end = WallSeconds() + FloodSeconds();
  std::vector<double> tokenless;
  {
    const std::jthread withoutToken([&] {
      tokenless =
          RoamingLogIns(port, FIRST_ROAMING_OWNER + 0x8000, nullptr, SECONDS_BETWEEN_TOKENLESS_LOGINS, end);
    });
    Describe(figures, "beside_fresh_guesses",
             RoamingLogIns(port, FIRST_ROAMING_OWNER, &token, SECONDS_BETWEEN_ROAMING_LOGINS, end));
  }
  Describe(figures, "beside_fresh_guesses_no_token", tokenless);
  figures.Set("fresh_guesses_checked_per_s", Rounded(flood.PerSecond(2003)));
  figures.Set("fresh_guesses_busy", flood.Answered(1123));
}

/// Registrations, each from an address that never asked before, beside newcomers and the owner.
void BesideFreshSignUps(int port, std::string& token, Json& figures) {
  const double start = WallSeconds();
  PacedFlood flood(
      port, FRESH_SIGN_UPS_PER_SECOND, "RegisterAccount",
      [](int number) {
        Json body = SIGN_UP;
        body.Set("Username", fmt::format("flood{}", number));
        return body;
      },
      FIRST_FRESH_SIGN_UP);
  const double end = start + FloodSeconds();
  std::vector<double> newcomers;
  {
    const std::jthread registering([&] { newcomers = NewcomersRegistering(port, end); });
    Describe(figures, "beside_fresh_sign_ups",
             RoamingLogIns(port, FIRST_ROAMING_OWNER + 0x4000, &token, SECONDS_BETWEEN_ROAMING_LOGINS, end));
  }
  Describe(figures, "newcomer_beside_fresh_sign_ups", newcomers);
  const int stored = flood.Answered(0);
  fmt::print("{} accounts of the flood stored in {:.1f} s, {} refused for the bounds\n", stored,
             WallSeconds() - start, flood.Answered(2004));
  figures.Set("fresh_sign_ups_stored", stored);
  figures.Set("fresh_sign_ups_seconds", Rounded(WallSeconds() - start));
}

Json Run() {
  // Each account rests after a few wrong passwords from one address; a flood spread over many accounts
  // does not, so here one account stands for them all.
  TestServer server({.Arguments = {"--free-password-attempts", "0"}});
  ApiClient registering(server.Port());
  if (registering.LogInBy("RegisterAccount", OWNER_CREDENTIALS) != 0) throw std::runtime_error("No account");
  std::string token = registering.DeviceToken;
  Json figures = Json::Object();
  std::uint32_t owner = OWNER;
  Describe(figures, "alone", OwnersLogIns(server.Port(), owner, token));
  const auto floods = IsShortRun() ? std::span<const int>(SHORT_FLOODS) : std::span<const int>(FLOODS);
  for (const int addresses : floods) {
    Flood flood(server.Port(), addresses);
    flood.WarmUp();
    Describe(figures, fmt::format("beside_{}", addresses), OwnersLogIns(server.Port(), ++owner, token));
    figures.Set(fmt::format("checked_per_s_{}", addresses), Rounded(flood.CheckedPerSecond()));
  }
  BesideFreshGuesses(server.Port(), token, figures);
  BesideFreshSignUps(server.Port(), token, figures);
  return figures;
}

const RegisterBenchmark REGISTRATION(
    "password_flood",
    "A password log-in beside wrong passwords from many addresses, and from ever-new ones at 60 a second; "
    "and "
    "log-ins and registrations beside sign-ups from ever-new addresses at 20 a second",
    Run,
    {{"--seconds", &floodSeconds,
      "How long each flood from ever-new addresses runs (40, and 3 in the short form)"}});

}  // namespace
}  // namespace tarvo
