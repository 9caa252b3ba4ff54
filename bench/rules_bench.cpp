#include "benchmark.h"
#include "game/board/opponent/move_search.h"
#include "support/headless_match.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

constexpr int MATCHES = 1000;
constexpr int SEARCH_SAMPLE_MATCHES = 60;
constexpr int SHORT_MATCHES = 20;
constexpr int SHORT_SEARCH_SAMPLE_MATCHES = 2;
constexpr int LEVEL = 5;

HeadlessMatch NewMatch(int seed) {
  const auto& cast = RealBattleData()->CharacterDB.GetAllCharacters();
  const auto side = [&](std::size_t index) {
    return HeadlessPlayer::Options{.Loadout = SoloLoadout(cast[index % cast.size()], LEVEL),
                                   .Difficulty = 1 + seed % 10};
  };
  return HeadlessMatch(RealBattleData(), {side(seed), side(seed / cast.size())}, seed);
}

/// Times a search of its own on each of side 0's turns.
std::vector<double> SampleSearchMicroseconds() {
  const auto& profile = RealBattleData()->CharacterDB.GetAIParameters("hard");
  std::vector<double> samples;
  const int matches = IsShortRun() ? SHORT_SEARCH_SAMPLE_MATCHES : SEARCH_SAMPLE_MATCHES;
  for (int seed = 0; seed < matches; ++seed) {
    HeadlessMatch match = NewMatch(seed);
    PuzzleController& board = match.Side(0).Board;
    MoveSearch search(profile, board, match.Side(0).Random);
    while (match.Step()) {
      if (board.CurrentPuzzleState != PuzzleState::ActiveGemsSpawn) continue;
      const double start = WallSeconds();
      search.GetBestMove(board.CurrentBoardState, board.CurrentBoardState.ActiveGemData->ActivePair, 0);
      samples.push_back((WallSeconds() - start) * 1e6);
    }
  }
  return samples;
}

Json Run() {
  const int matches = IsShortRun() ? SHORT_MATCHES : MATCHES;
  double played = 0;
  int unfinished = 0;
  const double start = CpuSeconds();
  for (int seed = 0; seed < matches; ++seed) {
    HeadlessMatch match = NewMatch(seed);
    match.PlayToTheEnd();
    played += match.Seconds();
    unfinished += !match.Winner();
  }
  const double cpu = CpuSeconds() - start;
  return Json::Object({{"matches", matches},
                       {"realtime_ratio", Rounded(played / cpu)},
                       {"search_p99_us", Rounded(Percentile(SampleSearchMicroseconds(), 0.99))},
                       {"unfinished", unfinished}});
}

const RegisterBenchmark REGISTRATION("rules", "Whole matches between computers, with no scene", Run);

}  // namespace
}  // namespace tarvo
