#include <sys/resource.h>

#include <numeric>

#include "benchmark.h"
#include "engine/render/graphics.h"
#include "support/battle_test.h"

namespace tarvo {
namespace {

constexpr int FRAMES = 900;
constexpr int WARM_UP_SECONDS = 10;
constexpr int SHORT_FRAMES = 60;
constexpr int SHORT_WARM_UP_SECONDS = 1;
constexpr int HIGHEST_DIFFICULTY = 10;

double Mean(const std::vector<double>& samples) {
  return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// Two fast computers with full teams.
class BusyMatch : public BattleTest {
 public:
  BusyMatch() : BattleTest({.Content = true, .Graphics = true}) {}

  /// The milliseconds of each frame of a new match.
  std::vector<double> Play(bool draws) {
    const auto parameters = Match();
    parameters->Player2Loadout.Difficulty = HIGHEST_DIFFICULTY;
    StartBattle(parameters);
    PlayByComputer(HIGHEST_DIFFICULTY);
    RunSeconds(IsShortRun() ? SHORT_WARM_UP_SECONDS : WARM_UP_SECONDS);

    Graphics::SetDrawing(draws);
    const std::size_t frames = IsShortRun() ? SHORT_FRAMES : FRAMES;
    std::vector<double> milliseconds;
    const double cpuStart = CpuSeconds();
    while (milliseconds.size() < frames && !Director().IsGameOver()) {
      const double start = WallSeconds();
      RunFrames();
      if (draws) Graphics::Finish();
      milliseconds.push_back((WallSeconds() - start) * 1000);
      if (draws) DrawCalls.push_back(Graphics::Statistics().DrawCalls);
    }
    CpuMilliseconds = (CpuSeconds() - cpuStart) * 1000 / static_cast<double>(milliseconds.size());
    Graphics::SetDrawing(false);
    LeaveBattle();
    return milliseconds;
  }

  std::vector<double> DrawCalls;
  /// For a frame of the last match, over all threads. Other load on the machine hardly changes it.
  double CpuMilliseconds = 0;

 private:
  void TestBody() override {}
};

Json Run() {
  BusyMatch match;
  const auto logic = match.Play(/*draws=*/false);
  const auto frames = match.Play(/*draws=*/true);
  return Json::Object({{"frames", static_cast<int>(frames.size())},
                       {"frame_p50_ms", Rounded(Percentile(frames, 0.5))},
                       {"frame_p99_ms", Rounded(Percentile(frames, 0.99))},
                       {"frame_cpu_ms", Rounded(match.CpuMilliseconds)},
                       {"logic_ms", Rounded(Mean(logic))},
                       {"draw_calls", Rounded(Mean(match.DrawCalls))},
                       {"rss_mb", Rounded(PeakMegabytes())}});
}

const RegisterBenchmark REGISTRATION("frame", "A busy match at 540 x 960 on the offscreen renderer", Run);

}  // namespace
}  // namespace tarvo
