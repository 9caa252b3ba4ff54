/*
 * Follows a match from matchmaking to its result, using start times that one call stores and a
 * later one reads. StopMatchfoundTimer must run before LogMatchFound, which sends the text it
 * stored. LogGameStarted empties the match's counters, the Track methods fill them during play,
 * and the game-over methods send them. The helpers above the methods turn teams, skill counts and
 * gem counts into attributes whose prefix names the side.
 */
#include <fmt/core.h>

#include "core/combat/player_loadout.h"
#include "game/backend/analytics/samples.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "services/reporting.h"

namespace tarvo {
namespace {

using std::to_string;
using tarvocore::GameMode;
using tarvocore::GameOutcome;
using tarvocore::SkillID;

/// A match with no more round trips than this reports none.
constexpr std::size_t FEW_GEM_DELAYS = 10;
/// The first gems of a match come unasked, so their delays mean nothing.
constexpr std::size_t UNASKED_GEM_DELAYS = 2;

GameMode CurrentMode() {
  return GameData::Mode().CurrentGameMode;
}

/// Two decimals, with the thousands grouped.
std::string Quotient(int dividend, float divisor) {
  // A zero divisor gives a word instead of digits, so a reader of these attributes must accept
  // text that is not a number.
  if (divisor == 0) return dividend == 0 ? "NaN" : "Infinity";
  std::string text = fmt::format("{:.2f}", static_cast<float>(dividend) / divisor);
  const std::size_t firstDigit = text.starts_with('-') ? 1 : 0;
  // Works leftwards from the decimal point, so an insertion does not shift the places still to be
  // visited. For 1234567.50 the point is at 7: commas go in at 4 and then at 1, giving
  // 1,234,567.50. Counting from firstDigit keeps -123.00 from getting a comma after its sign.
  for (std::size_t end = text.find('.'); end != std::string::npos && end > firstDigit + 3; end -= 3) {
    text.insert(end - 3, ",");
  }
  return text;
}

// Whatever a team lacks is left out rather than sent empty. With the prefix Win, the keys read
// WinCharacter, WinSkill1 and so on; skills after the second are not reported.
void DescribeTeam(EventAttributes& attributes, const std::string& prefix, const TarvoEvent::Team& team) {
  if (team.Character) {
    const std::vector<std::string>& skills = team.Character->Skills;
    attributes[prefix + "Character"] = team.Character->ID;
    if (!skills.empty()) attributes[prefix + "Skill1"] = skills[0];
    if (skills.size() > 1) attributes[prefix + "Skill2"] = skills[1];
  }
  if (team.Support1) attributes[prefix + "Support1"] = team.Support1->ID;
  if (team.Support2) attributes[prefix + "Support2"] = team.Support2->ID;
}

void DescribeSkillUsage(EventAttributes& attributes, const std::string& prefix, std::span<const int> usage) {
  constexpr std::pair<const char*, SkillID> COUNTERS[] = {
      {"Attack1Count", SkillID::SkillA},         {"Attack2Count", SkillID::SkillB},
      {"Support1Count", SkillID::SkillSupportA}, {"Support2Count", SkillID::SkillSupportB},
      {"Super1Count", SkillID::SkillSuper},      {"BoardClearCount", SkillID::ClearBoardEvent},
  };
  // The span must reach as far as the highest SkillID listed, as the index is not checked. Skills
  // that were not used are sent as 0.
  for (const auto& [name, skill] : COUNTERS)
    attributes[prefix + name] = to_string(usage[ToIndex(skill)]);
}

void DescribePace(EventAttributes& attributes, const std::string& prefix, int gems, int counterGems,
                  float gameTime) {
  attributes[prefix + "GemCount"] = to_string(gems);
  attributes[prefix + "AvgTurnTime"] = Quotient(gems, gameTime);
  // 5 counter gems among 20 give 0.25. A side without gems makes the divisor zero, which Quotient
  // answers with a word.
  attributes[prefix + "CounterGemsPerTurn"] = Quotient(counterGems, static_cast<float>(gems));
}

}  // namespace

void TarvoEvent::LogMatchMakingStarted() {
  MatchmakingStartedTime = Time::UtcNow();
}

void TarvoEvent::LogMatchmakingCancelled() {
  AnalyticsService::TagEvent("MatchmakingCancelled", {{"CancelTime", SecondsSince(MatchmakingStartedTime)}});
}

void TarvoEvent::StopMatchfoundTimer() {
  // Fixes the waiting time as text, so that time passing before LogMatchFound is not added to it.
  MatchmakingTime = SecondsSince(MatchmakingStartedTime);
}

void TarvoEvent::LogMatchFound(Text rank, int rankPoints, int delta) {
  // Starts the loading clock that LogGameStarted reads. LogLocalGameStarted starts the same clock
  // without sending a Matchmade event.
  GameBeginLoadingTime = Time::UtcNow();
  AnalyticsService::TagEvent("Matchmade", {{"MatchmakingTime", MatchmakingTime},
                                           {"MatchmakeDelta", to_string(delta)},
                                           {"MatchmakeRank", rank},
                                           {"MatchmakeRankPoints", to_string(rankPoints)}});
}

void TarvoEvent::LogLocalGameStarted() {
  GameBeginLoadingTime = Time::UtcNow();
}

void TarvoEvent::LogGameStarted() {
  // Clears what the previous match left, so this has to run before the first skill or gem of the
  // new match is tracked.
  SkillUsage = {};
  GemDelayTimes.clear();
  // Both game-over events measure their GameTime from here.
  StartofGameTime = Time::UtcNow();
  AnalyticsService::TagEvent("GameStarted", {{"GameType", std::string(EnumName(CurrentMode()))},
                                             {"GameLoadingTime", SecondsSince(GameBeginLoadingTime)}});
  TrackGameStartAttribution();
}

void TarvoEvent::TrackSkillUsage(int playerID, int skillID) {
  // std::ssize is signed, which keeps the comparison with an int correct. The player is checked
  // first because the next line uses it as an index.
  if (playerID < 0 || playerID >= std::ssize(SkillUsage)) return;
  if (skillID >= 0 && skillID < std::ssize(SkillUsage[playerID])) ++SkillUsage[playerID][skillID];
}

void TarvoEvent::TrackGemRequestSent() {
  // There is one send time for all requests: a second request replaces it, and a gem that arrives
  // is measured from the latest request.
  GemDelaySendTime = Time::UtcNow();
}

void TarvoEvent::TrackGemRequestReceived() {
  GemDelayTimes.push_back(TotalSeconds(Time::UtcNow() - GemDelaySendTime));
}

void TarvoEvent::LogGameOverEvent(const GameOver& game) {
  const Standing& player = game.Player1Standing;
  const std::string& rank = player.Rank;
  // Of an online match, only the winner reports the result.
  const bool lostOnline = game.Outcome == GameOutcome::Player2Win && CurrentMode() == GameMode::PVPOnline;
  // Sent before the return, so the losing side of an online match still reports its own outcome,
  // though not the full result. The call also empties GemDelayTimes.
  LogPvpOutcome(!lostOnline, rank, player.RankPoints, player.MMR);
  if (lostOnline) return;

  // Index 0 is the first player. Any outcome other than Player1Win selects index 1, and 1 - winner
  // gives the opposite side.
  const int winner = game.Outcome == GameOutcome::Player1Win ? 0 : 1;
  const int loser = 1 - winner;
  // Always the first player's level minus the second's, whoever won: levels 12 and 15 give -3.
  // GemCountSpread below is instead winner minus loser.
  const int levelDifference = game.Player1.Level - game.Player2.Level;
  Attributes attributes{{"GameType", std::string(EnumName(CurrentMode()))},
                        {"GameTime", SecondsSince(StartofGameTime)},
                        {"Rank", rank},
                        {"RankPoints", to_string(player.RankPoints)},
                        {"LevelDifference", to_string(levelDifference)},
                        {"GemCountSpread", to_string(game.WinningGemCount - game.LosingGemCount)},
                        {"OverstackComeback", game.FirstPlayerToClearBoard == loser ? "1" : "0"}};
  const Team teams[] = {game.Player1, game.Player2};
  DescribeTeam(attributes, "Win", teams[winner]);
  DescribeTeam(attributes, "Lose", teams[loser]);
  DescribeSkillUsage(attributes, "Winning", SkillUsage[winner]);
  DescribeSkillUsage(attributes, "Losing", SkillUsage[loser]);
  DescribePace(attributes, "Winning", game.WinningGemCount, game.WinningCounterCount, game.GameTime);
  DescribePace(attributes, "Losing", game.LosingGemCount, game.LosingCounterCount, game.GameTime);
  AnalyticsService::TagEvent("GameOverResult", attributes);
}

void TarvoEvent::LogPvpOutcome(bool won, Text rank, int rankPoints, float mmr) {
  Attributes attributes{{"Won", TextOf(won)}, {"Rank", rank}, {"RankPoints", to_string(rankPoints)}};
  // With 11 delays the first two are skipped and nine are averaged. The threshold also ensures
  // that the span is not empty, which both MeanOf and max require.
  if (GemDelayTimes.size() > FEW_GEM_DELAYS) {
    const auto delays = std::span(GemDelayTimes).subspan(UNASKED_GEM_DELAYS);
    attributes["GemDelayTime"] = fmt::format("{:.2f}", MeanOf(delays));
    attributes["SlowestGem"] = fmt::format("{:.2f}", std::ranges::max(delays));
  }
  // Leaves out the -1 that stands for an unknown rating, and 0 as well. A rating of 1523.8 is cut
  // to 1523, and against 1500 rank points the delta is 23.
  if (mmr > 0) {
    const int rating = static_cast<int>(mmr);
    attributes["MMR"] = to_string(rating);
    attributes["MMRandRankPointsDelta"] = to_string(rating - rankPoints);
  }
  AnalyticsService::TagEvent("PvpOutcome", attributes);
  GemDelayTimes.clear();
}

void TarvoEvent::LogWorldTourGameOverEvent(GameOutcome outcome, Text tour_id, Text rank, Text difficulty,
                                           const tarvocore::PlayerLoadout* playerLoadout) {
  // The null test must come before the loadout is dereferenced below.
  if (CurrentMode() != GameMode::PVEWorldTour || !playerLoadout) return;
  const tarvocore::PlayerLoadout& loadout = *playerLoadout;
  // Support slots are 0 and 1. A main level of 10 with supports of 5 and 3 gives 18.
  const int totalLevels = loadout.Level + loadout.GetSupportLevel(0) + loadout.GetSupportLevel(1);
  AnalyticsService::TagEvent("WorldTourGameOverEvent",
                             {{"GameTime", SecondsSince(StartofGameTime)},
                              {"Rank", rank},
                              {"Difficulty", difficulty},
                              {"MainCharacter", loadout.MainCharacterID},
                              {"MainCharacterLevel", to_string(loadout.Level)},
                              {"SupportCharacterA", loadout.GetSupportCharacterID(0)},
                              {"SupportCharacterB", loadout.GetSupportCharacterID(1)},
                              {"SupportCharacterALevel", to_string(loadout.GetSupportLevel(0))},
                              {"SupportCharacterBLevel", to_string(loadout.GetSupportLevel(1))},
                              {"TotalLevels", to_string(totalLevels)},
                              {"Won", TextOf(outcome == GameOutcome::Player1Win)},
                              {"TourID", tour_id}});
}

}  // namespace tarvo
