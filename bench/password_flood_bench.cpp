// A player's password log-in beside wrong passwords from many addresses, each within its own limits.

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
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

const Json OWNER_CREDENTIALS = Json::Parse(R"({"Username": "Marta", "Password": "lantern-9"})");
const Json GUESS = Json::Parse(R"({"Username": "Marta", "Password": "a-guess"})");

void Pause(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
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

  static Json WithTitle(Json body) {
    body.Set("TitleId", tarvocore::TITLE_ID);
    return body;
  }

  const double start = WallSeconds();
  std::atomic<int> checked = 0;
  std::vector<std::atomic<bool>> hasFailed;
  std::atomic<int> failedAddresses = 0;
  std::vector<std::jthread> senders;
};

/// The seconds that each of the owner's log-ins took; -1 for one that was refused.
std::vector<double> OwnersLogIns(int port, std::uint32_t source) {
  ApiClient owner(port, source);
  std::vector<double> seconds;
  const int logins = IsShortRun() ? SHORT_LOGINS_MEASURED : LOGINS_MEASURED;
  for (int login = 0; login < logins; ++login) {
    const double start = WallSeconds();
    const int code = owner.LogInBy("LoginWithUsername", OWNER_CREDENTIALS);
    if (code != 0) fmt::print("refused with {}\n", code);
    seconds.push_back(code == 0 ? WallSeconds() - start : -1);
    Pause(SECONDS_BETWEEN_LOGINS);
  }
  return seconds;
}

void Describe(Json& figures, const std::string& name, const std::vector<double>& seconds) {
  const bool refused = std::ranges::count(seconds, -1.0) > 0;
  fmt::print("{:<24} median {:.3f} s, slowest {:.3f} s{}\n", name, Percentile(seconds, 0.5),
             std::ranges::max(seconds), refused ? ", some refused" : "");
  for (const double each : seconds)
    fmt::print(" {:.2f}", each);
  fmt::print("\n");
  std::fflush(stdout);
  figures.Set(name + "_median_s", Rounded(Percentile(seconds, 0.5)));
  figures.Set(name + "_max_s", Rounded(std::ranges::max(seconds)));
  figures.Set(name + "_refused", static_cast<int>(std::ranges::count(seconds, -1.0)));
}

Json Run() {
  // Each account rests after a few wrong passwords from one address; a flood spread over many accounts
  // does not, so here one account stands for them all.
  TestServer server({.Arguments = {"--free-password-attempts", "0"}});
  if (ApiClient(server.Port()).LogInBy("RegisterAccount", OWNER_CREDENTIALS) != 0)
    throw std::runtime_error("No account");
  Json figures = Json::Object();
  std::uint32_t owner = OWNER;
  Describe(figures, "alone", OwnersLogIns(server.Port(), owner));
  const auto floods = IsShortRun() ? std::span<const int>(SHORT_FLOODS) : std::span<const int>(FLOODS);
  for (const int addresses : floods) {
    Flood flood(server.Port(), addresses);
    flood.WarmUp();
    Describe(figures, fmt::format("beside_{}", addresses), OwnersLogIns(server.Port(), ++owner));
    figures.Set(fmt::format("checked_per_s_{}", addresses), Rounded(flood.CheckedPerSecond()));
  }
  return figures;
}

const RegisterBenchmark REGISTRATION("password_flood",
                                     "A password log-in beside wrong passwords from many addresses", Run);

}  // namespace
}  // namespace tarvo
