// A player's profile and record: summaries, bests, the first rating, and the chests of ended terms.

#include <algorithm>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/accounts.h"
#include "server/functions/chests.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/standing.h"
#include "server/title/season_changes.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;

constexpr int MAX_DAMAGE = 10'000'000;
// Counts the wins already paid, which is also the index of the next prize in `TutorialWinGold`.
constexpr std::string_view PAID_TUTORIAL_WINS_KEY = "PaidTutorialWins";

/// What the profile screen shows of another player, when its owner made it public.
constexpr std::pair<DataScope, std::string_view> PROFILE_KEYS[] = {
    {DataScope::User, PlayerAvatarPlayFabKey},
    {DataScope::User, Constants::SELECTED_ARENA_PLAYFAB_KEY},
    {DataScope::ReadOnly, Constants::LOADOUT_PLAYFAB_KEY},
    {DataScope::ReadOnly, Constants::USER_CHARACTERS_PLAYFAB_KEY},
    {DataScope::ReadOnly, CurrentRankPlayFabKey},
    {DataScope::ReadOnly, HighestRankPlayFabKey},
};

/// The default rating, moved by how the tutorial match went: up for a quick player whose gems hit hard.
double StartingRating(double seconds, int gems, int counterGems) {
  constexpr double USUAL_GEMS_PER_SECOND = 0.6;
  constexpr double USUAL_COUNTER_GEMS_PER_GEM = 0.4;
  constexpr double MAX_SHIFT_EACH = 100;
  // Nothing measured gives -100, the usual value 0, and double the usual or more the cap of +100.
  // For example, 45 gems in 50 seconds are 0.9 a second, 1.5 times the usual, so +50; 9 counter
  // gems among those 45 are 0.2 a gem, half the usual, so -50, and the rating stays at the
  // default.
  const auto shift = [](double measured, double usual) {
    return MAX_SHIFT_EACH * std::min(measured / usual - 1, 1.0);
  };
  // The lower bounds of one second and one gem keep a match with zero of either from dividing by
  // zero.
  return Constants::MATCHMAKE_DEFAULT_RATING + shift(gems / std::max(seconds, 1.0), USUAL_GEMS_PER_SECOND) +
         shift(counterGems / std::max<double>(gems, 1), USUAL_COUNTER_GEMS_PER_GEM);
}

// Walks from season to term to rank. An index past the end takes the last entry, so with three
// terms listed, term index 5 uses the one at index 2. Each list needs at least one entry, since
// the size minus one wraps around for an empty list. A chest id that the title data lacks makes
// `at` throw.
const GachaDefinition& SeasonChest(const TitleData& title, int seasonIndex, int term, int rankIndex) {
  const auto entry = [](const auto& list, std::size_t index) -> const auto& {
    return list[std::min(index, list.size() - 1)];
  };
  return title.Chests.at(entry(entry(entry(title.Seasons, seasonIndex).GachaId, term), rankIndex));
}

}  // namespace

Json GetPlayerData(Call& call) {
  const Account account = *Accounts(call.Db).ById(call.Caller.Id());
  // This standing is not saved, so the answer can show points that a season change has lowered
  // while the stored ones are still the old.
  const Standing standing(call.Caller, call.Title, call.Now);
  return ToJson(PlayerData{.PlayFabId = account.Id,
                           .UserName = account.DisplayName,
                           .UserRank = standing.Rank().Id,
                           .RankPoints = standing.Points(),
                           .RankIcon = standing.Rank().Icon,
                           .SoftCurrency = call.Caller.Balance(SoftCurrencyPlayFabKey),
                           .HardCurrency = call.Caller.Balance(HardCurrencyPlayFabKey),
                           .Wins = call.Caller.Statistic(WinsPlayFabKey).value_or(0),
                           .LastLogin = account.LastLogin.ToString()});
}

Json GetPlayerProfileData(Call& call) {
  const Player player = call.Find(call.Args.Text("playerId"));
  PlayerProfileData profile{.Username = player.DisplayName(), .PlayerStatistics = player.Statistics()};
  const bool isOwn = player.Id() == call.Caller.Id();
  // Players see all of their own values, others only what `PublicText` yields; a key without a
  // value is left out of the answer.
  for (const auto& [scope, key] : PROFILE_KEYS) {
    const auto value = isOwn ? player.Text(scope, key) : player.PublicText(scope, key);
    if (value) profile.UserData.emplace(key, *value);
  }
  return ToJson(profile);
}

Json UpdateMaxDamageDone(Call& call) {
  const int damage = call.Args.Between("MaxDamageDone", 0, MAX_DAMAGE);
  // A missing statistic counts as 0, so only a higher value is stored and a first report of 0
  // creates nothing.
  if (damage > call.Caller.Statistic(MAX_DAMAGE_STATISTICS_NAME).value_or(0)) {
    call.Caller.SetStatistic(MAX_DAMAGE_STATISTICS_NAME, damage);
  }
  return {};
}

Json SetStartingMMR(Call& call) {
  constexpr int MAX_COUNT = 1'000'000;
  const double rating = StartingRating(call.Args.Between<double>("TurnSpeed", 0, MAX_COUNT),
                                       call.Args.Between("GemCount", 0, MAX_COUNT),
                                       call.Args.Between("CounterGemsCount", 0, MAX_COUNT));
  // Only the first rating is kept: once one is stored, later calls still read their arguments but
  // change nothing.
  if (!call.Caller.Text(DataScope::ReadOnly, MMRPlayFabKey)) {
    call.Caller.Save(DataScope::ReadOnly, MMRPlayFabKey, std::lround(rating));
  }
  return {};
}

Json FinishTutorialMatch(Call& call) {
  const std::vector<int>& prizes = call.Title.NewPlayer.TutorialWinGold;
  const int paidWins = call.Caller.Load<int>(DataScope::Internal, PAID_TUTORIAL_WINS_KEY);
  int gold = 0;
  // A loss, or a win after the last prize, pays 0 and leaves the count alone. With two prizes, the
  // third win earns nothing.
  if (call.Args.Get<bool>("IsWin") && paidWins < std::ssize(prizes)) {
    gold = prizes[paidWins];
    call.Caller.Credit(SoftCurrencyPlayFabKey, gold);
    call.Caller.Save(DataScope::Internal, PAID_TUTORIAL_WINS_KEY, paidWins + 1);
  }
  return Json::Object({{"MatchRewards", std::to_string(gold)}, {"LevelUpRewards", ""}});
}

Json GetSeasonEndResult(Call& call) {
  Standing standing(call.Caller, call.Title, call.Now);
  const auto term = standing.TakeEndedTerm();
  // Saved before the chest is opened, because rank points granted through `Roster::Grant` load and
  // save a `Standing` of their own, which a later save of this one would overwrite. It runs even
  // when no term was taken, so a season change is stored too.
  standing.Save();

  // Read after the term is taken, so it lists only the terms that later calls can still hand out,
  // one a call.
  SeasonEndResult result{.NewSeasonData = standing.Unclaimed()};
  if (term) {
    result.Points = term->Points;
    result.RankIndex = term->RankIndex;
    result.SeasonComplete = standing.CompletedItsSeason(*term);
    // The chest follows the indices recorded with the term, not those of the current season or the
    // rank held now.
    result.ObtainedRewards =
        OpenChest(call, SeasonChest(call.Title, term->SeasonIndex, term->Term, term->RankIndex));
  }
  return ToJson(result);
}

Json GetSeasonEndGachaDefinitions(Call& call) {
  const CurrentSeasonTitleData season = CurrentSeason(call.Db, call.Title, call.Now);
  Json chests = Json::Array();
  for (const PvpRank& rank : call.Title.Ranks().All()) {
    chests.Push(ToJson(SeasonChest(call.Title, season.SeasonIndex, season.CurrentTerm, rank.index)));
  }
  return chests;
}

}  // namespace tarvo::functions
