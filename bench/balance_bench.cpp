#include <fmt/core.h>

#include <algorithm>

#include "benchmark.h"
#include "support/headless_match.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::CharacterDatabaseElement;

constexpr int MATCHES_PER_PAIRING = 36;
constexpr int PROFILE_MATCHES = 200;
constexpr int LEVELS[] = {1, 5, 10};

const std::vector<CharacterDatabaseElement>& Cast() {
  return RealBattleData()->CharacterDB.GetAllCharacters();
}

/// A team as a player might field it: any two of the character's skills, and any two others in support.
HeadlessPlayer::Options RandomTeam(const CharacterDatabaseElement& character, int level,
                                   RandomSource& random) {
  auto loadout = SoloLoadout(character, level);
  loadout.SkillIDs = character.Skills;
  for (const auto& other : Cast()) {
    if (&other != &character) loadout.SupportCharacterIDs.push_back(other.ID);
  }
  for (auto* choices : {&loadout.SkillIDs, &loadout.SupportCharacterIDs}) {
    random.Shuffle(*choices);
    choices->resize(2);
  }
  loadout.SupportLevel = {level, level};
  return {.Loadout = loadout};
}

/// Plays each character against each other, on both sides, and returns the win rates.
std::vector<double> PlayRoundRobin(std::vector<double>& seconds) {
  SeededRandom random(1);
  const std::size_t size = Cast().size();
  const double matchesEach = 2.0 * static_cast<double>(size - 1) * MATCHES_PER_PAIRING;
  std::vector<double> rates(size);
  for (std::size_t pairing = 0; pairing < size * size; ++pairing) {
    const std::size_t sides[] = {pairing / size, pairing % size};
    for (int i = 0; i < MATCHES_PER_PAIRING && sides[0] != sides[1]; ++i) {
      const int level = LEVELS[i % std::size(LEVELS)];
      HeadlessMatch match(
          RealBattleData(),
          {RandomTeam(Cast()[sides[0]], level, random), RandomTeam(Cast()[sides[1]], level, random)},
          seconds.size());
      match.PlayToTheEnd();
      seconds.push_back(match.Seconds());
      rates[sides[match.Winner().value()]] += 1 / matchesEach;
    }
  }
  return rates;
}

/// How often the hard profile beats the easy one with the same team.
double HardBeatsEasy() {
  SeededRandom random(2);
  int wins = 0;
  for (int i = 0; i < PROFILE_MATCHES; ++i) {
    const auto team = RandomTeam(random.Pick(Cast()), random.Pick(LEVELS), random);
    const int hardSide = i % 2;
    std::array sides = {team, team};
    sides[hardSide].Profile = "hard";
    sides[1 - hardSide].Profile = "easy";
    HeadlessMatch match(RealBattleData(), sides, i);
    match.PlayToTheEnd();
    wins += match.Winner() == hardSide;
  }
  return static_cast<double>(wins) / PROFILE_MATCHES;
}

/// How often a beginner with the starting team beats the opponents of one of the rookie's tours, set up as
/// the server's tour table says: a level 1 opponent with the tour's difficulty and multipliers.
double BeginnerBeatsRookieTour(const std::string& beginner, std::size_t tour) {
  const Json tours = ReadTitleData("server/ToursByRank").value();
  const Json& table = tours.At(0).At("Tours").At(tour);
  int wins = 0;
  for (int i = 0; i < PROFILE_MATCHES; ++i) {
    auto opponent = SoloLoadout(Cast()[i % Cast().size()], 1);
    opponent.MaxHealthMultiplier = table.At("HealthMod").AsFloat();
    opponent.GarbageMultiplier = table.At("CounterMod").AsFloat();
    const int beginnerSide = i % 2;
    std::array<HeadlessPlayer::Options, 2> sides;
    sides[beginnerSide] = {.Profile = beginner};
    sides[1 - beginnerSide] = {.Loadout = opponent, .Difficulty = table.At("AiDifficulty").AsInt()};
    HeadlessMatch match(RealBattleData(), sides, 1000 + i);
    match.PlayToTheEnd();
    wins += match.Winner() == beginnerSide;
  }
  return static_cast<double>(wins) / PROFILE_MATCHES;
}

Json Run() {
  std::vector<double> seconds;
  const auto rates = PlayRoundRobin(seconds);
  for (std::size_t i = 0; i < rates.size(); ++i) {
    fmt::print("{:<20} {:>12.3f}\n", Cast()[i].ID, rates[i]);
  }
  return Json::Object({{"matches", seconds.size()},
                       {"median_match_s", Rounded(Percentile(seconds, 0.5))},
                       {"min_win_rate", Rounded(std::ranges::min(rates))},
                       {"max_win_rate", Rounded(std::ranges::max(rates))},
                       {"hard_beats_easy", HardBeatsEasy()},
                       // The slowest profile plays as a newcomer might, the easy one as a newcomer soon does.
                       {"slowest_beats_first_tour", BeginnerBeatsRookieTour("tutorial", 0)},
                       {"easy_beats_first_tour", BeginnerBeatsRookieTour("easy", 0)},
                       {"easy_beats_second_tour", BeginnerBeatsRookieTour("easy", 1)}});
}

const RegisterBenchmark REGISTRATION("balance", "The cast against each other at equal level", Run);

}  // namespace
}  // namespace tarvo
