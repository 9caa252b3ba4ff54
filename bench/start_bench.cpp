#include <fmt/core.h>

#include "base/child_process.h"
#include "base/files.h"
#include "benchmark.h"

namespace tarvo {
namespace {

constexpr int RUNS = 3;
constexpr int SHORT_RUNS = 1;
constexpr double TIMEOUT_SECONDS = 60;

/// Seconds from launch until the game says `expected`; then it is left to end by itself.
double SecondsTo(const std::filesystem::path& profile, std::string_view expected, std::string_view what) {
  const double start = WallSeconds();
  ChildProcess game(ProgramDirectory() / "tarvo-hurried", {profile});
  const std::optional<std::string> said = game.ReadLine(TIMEOUT_SECONDS);
  const double seconds = WallSeconds() - start;
  if (said != expected) throw std::runtime_error(fmt::format("the game did not reach {}", what));
  if (game.Wait() != 0) throw std::runtime_error(fmt::format("the game failed after {}", what));
  return seconds;
}

/// A new player's first start goes as far as the first screen that takes a tap, which is the tutorial's;
/// the game then finishes the tutorial for the player, and the second start goes to the home screen.
Json MeasureStart() {
  std::vector<double> cold;
  std::vector<double> warm;
  fmt::print("{:>4} {:>22} {:>20}\n", "run", "new player, first tap", "returning, to home");
  const int runs = IsShortRun() ? SHORT_RUNS : RUNS;
  for (int run = 1; run <= runs; ++run) {
    const TemporaryDirectory profile;
    cold.push_back(SecondsTo(profile.Path(), "first", "a screen that takes a tap"));
    warm.push_back(SecondsTo(profile.Path(), "home", "the home screen"));
    fmt::print("{:>4} {:>20.2f} s {:>18.2f} s\n", run, cold.back(), warm.back());
  }
  return Json::Object(
      {{"cold_s", Rounded(Percentile(cold, 0.5))}, {"warm_s", Rounded(Percentile(warm, 0.5))}});
}

const RegisterBenchmark START("start",
                              "From launch to the first screen that takes a tap for a new player, and to a "
                              "usable home screen for one past the tutorial",
                              MeasureStart);

}  // namespace
}  // namespace tarvo
