#include <fmt/core.h>

#include "base/child_process.h"
#include "base/files.h"
#include "benchmark.h"

namespace tarvo {
namespace {

constexpr int RUNS = 3;
constexpr double TIMEOUT_SECONDS = 60;

double SecondsToHome(const std::filesystem::path& profile) {
  const double start = WallSeconds();
  ChildProcess game(ProgramDirectory() / "tarvo-hurried", {profile});
  if (!game.ReadLine(TIMEOUT_SECONDS)) throw std::runtime_error("the game did not reach the home screen");
  const double seconds = WallSeconds() - start;
  game.Wait();
  return seconds;
}

Json MeasureStart() {
  std::vector<double> cold;
  std::vector<double> warm;
  fmt::print("{:>4} {:>13} {:>14}\n", "run", "first start", "second start");
  for (int run = 1; run <= RUNS; ++run) {
    const TemporaryDirectory profile;
    cold.push_back(SecondsToHome(profile.Path()));
    warm.push_back(SecondsToHome(profile.Path()));
    fmt::print("{:>4} {:>11.2f} s {:>12.2f} s\n", run, cold.back(), warm.back());
  }
  return Json::Object(
      {{"cold_s", Rounded(Percentile(cold, 0.5))}, {"warm_s", Rounded(Percentile(warm, 0.5))}});
}

const RegisterBenchmark START("start", "From launch to a usable home screen, on a new profile and again",
                              MeasureStart);

}  // namespace
}  // namespace tarvo
