#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "benchmark.h"
#include "support/headless_match.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::CharacterDatabaseElement;

constexpr int MATCHES_PER_PAIRING = 36;
constexpr int PROFILE_MATCHES = 200;
constexpr int TOUR_MATCHES = 120;
// The short form plays one match of each pairing, and a few of each profile and of each tour.
constexpr int SHORT_MATCHES_PER_PAIRING = 1;
constexpr int SHORT_PROFILE_MATCHES = 4;
constexpr int SHORT_TOUR_MATCHES = 2;
constexpr int LEVELS[] = {1, 5, 10};
constexpr const char* TOUR_NAMES[] = {"easy", "medium", "hard", "expert"};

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

int MatchesPerPairing() {
  return IsShortRun() ? SHORT_MATCHES_PER_PAIRING : MATCHES_PER_PAIRING;
}

int ProfileMatches() {
  return IsShortRun() ? SHORT_PROFILE_MATCHES : PROFILE_MATCHES;
}

int TourMatches() {
  return IsShortRun() ? SHORT_TOUR_MATCHES : TOUR_MATCHES;
}

/// Plays each character against each other, on both sides, and returns the win rates.
std::vector<double> PlayRoundRobin(std::vector<double>& seconds) {
  SeededRandom random(1);
  const std::size_t size = Cast().size();
  const double matchesEach = 2.0 * static_cast<double>(size - 1) * MatchesPerPairing();
  std::vector<double> rates(size);
  for (std::size_t pairing = 0; pairing < size * size; ++pairing) {
    const std::size_t sides[] = {pairing / size, pairing % size};
    for (int i = 0; i < MatchesPerPairing() && sides[0] != sides[1]; ++i) {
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
  for (int i = 0; i < ProfileMatches(); ++i) {
    const auto team = RandomTeam(random.Pick(Cast()), random.Pick(LEVELS), random);
    const int hardSide = i % 2;
    std::array sides = {team, team};
    sides[hardSide].Profile = "hard";
    sides[1 - hardSide].Profile = "easy";
    HeadlessMatch match(RealBattleData(), sides, i);
    match.PlayToTheEnd();
    wins += match.Winner() == hardSide;
  }
  return static_cast<double>(wins) / ProfileMatches();
}

/// How often a beginner with the starting team beats the opponents of one of the rookie's tours, set up as
/// the server's tour table says: a level 1 opponent with the tour's difficulty and multipliers.
double BeginnerBeatsRookieTour(const std::string& beginner, std::size_t tour) {
  const Json tours = ReadTitleData("server/ToursByRank").value();
  const Json& table = tours.At(0).At("Tours").At(tour);
  int wins = 0;
  for (int i = 0; i < ProfileMatches(); ++i) {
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
  return static_cast<double>(wins) / ProfileMatches();
}

/// The opponent of one stage of a tour, made as the server makes it from the tour's line of the table.
tarvocore::PlayerLoadout TourOpponent(const Json& recipe, int stage, int playerLevel,
                                      std::vector<const CharacterDatabaseElement*> cast,
                                      RandomSource& random) {
  random.Shuffle(cast);
  const CharacterDatabaseElement& main = *cast[stage % cast.size()];
  const int level =
      std::clamp(playerLevel + recipe.At("LevelOffset").AsInt(), 1, static_cast<int>(main.HP.size()));
  auto loadout = SoloLoadout(main, level);
  random.Shuffle(loadout.SkillIDs = main.Skills);
  loadout.SkillIDs.resize(2);
  for (int number = 1; number <= 2; ++number) {
    const bool isFielded = number <= recipe.At("Supports").AsInt() && number < std::ssize(cast);
    loadout.SupportCharacterIDs.push_back(isFielded ? cast[(stage + number) % cast.size()]->ID : "");
  }
  loadout.SupportLevel = {level, level};
  loadout.MaxHealthMultiplier = recipe.At("HealthMod").AsFloat();
  loadout.GarbageMultiplier = recipe.At("CounterMod").AsFloat();
  return loadout;
}

/// How often a strong player, the hard profile at its quickest with any team, beats the stages of one tour of
/// the server's table, taken in turn.
double StrongBeatsTour(const Json& recipe, std::uint64_t seed, std::vector<double>& seconds) {
  SeededRandom random(seed);
  const int maxDifficulty = RealBattleData()->Gameplay.MaxAIDifficulty;
  int wins = 0;
  for (int i = 0; i < TourMatches(); ++i) {
    const auto& character = random.Pick(Cast());
    const int level = LEVELS[i % std::size(LEVELS)];
    auto strong = RandomTeam(character, level, random);
    strong.Profile = "hard";
    strong.Difficulty = maxDifficulty;
    std::vector<const CharacterDatabaseElement*> others;
    for (const auto& other : Cast()) {
      if (&other != &character) others.push_back(&other);
    }
    const int stage = i % recipe.At("Stages").AsInt();
    const int strongSide = i % 2;
    std::array<HeadlessPlayer::Options, 2> sides;
    sides[strongSide] = strong;
    sides[1 - strongSide] = {
        .Loadout = TourOpponent(recipe, stage, level, others, random),
        .Difficulty = std::min(recipe.At("AiDifficulty").AsInt() + stage, maxDifficulty)};
    HeadlessMatch match(RealBattleData(), sides, seed * 1000 + i);
    match.PlayToTheEnd();
    wins += match.Winner() == strongSide;
    seconds.push_back(match.Seconds());
  }
  return static_cast<double>(wins) / TourMatches();
}

/// Every tour of both tables, by the rank that offers it and its difficulty.
Json StrongBeatsEveryTour() {
  Json rates = Json::Object();
  std::uint64_t seed = 3;
  for (const char* table : {"server/ToursByRank", "server/TimedToursByRank"}) {
    const Json tiers = ReadTitleData(table).value();
    for (const Json& tier : tiers.AsArray()) {
      for (const Json& recipe : tier.At("Tours").AsArray()) {
        const std::string name = fmt::format("{}{} {}", tier.At("FromRank").AsString(),
                                             table == std::string_view("server/ToursByRank") ? "" : " timed",
                                             TOUR_NAMES[recipe.At("Color").AsInt()]);
        std::vector<double> seconds;
        const double rate = Rounded(StrongBeatsTour(recipe, seed++, seconds));
        fmt::print("hard profile vs {:<26} wins {:>6.3f}, median match {:>4.0f} s\n", name, rate,
                   Percentile(seconds, 0.5));
        rates.Set(name, rate);
      }
    }
  }
  return rates;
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
                       {"easy_beats_second_tour", BeginnerBeatsRookieTour("easy", 1)},
                       {"hard_beats_tour", StrongBeatsEveryTour()}});
}

const RegisterBenchmark REGISTRATION("balance", "The cast against each other at equal level", Run);

}  // namespace
}  // namespace tarvo
