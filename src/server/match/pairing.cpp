/*
 * Pairs waiting players greedily, in list order. PairSeekers walks the seekers once, and for each
 * one still free it scans the later ones for the nearest in points that both sides accept. The
 * points range and the rookie rule decide acceptance, and the recent meetings can veto a pair. It
 * works on its arguments alone and keeps nothing between calls.
 */
#include "server/match/pairing.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

#include "core/data/constants.h"

namespace tarvo {
namespace {

using namespace tarvocore::Constants;

constexpr double SECONDS_PER_WIDENING = 2;

bool IsRookie(const Seeker& seeker) {
  return seeker.Points < MATCHMAKE_MATCH_ROOKIES_ONLY_POINTS;
}

int Gap(const Seeker& a, const Seeker& b) {
  return std::abs(a.Points - b.Points);
}

// One-sided, so PairSeekers asks it both ways: each side's range follows its own wait. After 5
// seconds the quotient 2.5 is cut to 2 and the range is three increments. Once the range passes
// the maximum, neither points nor rookie standing count.
bool Accepts(const Seeker& seeker, const Seeker& other) {
  const int range =
      MATCHMAKE_INCREMENT_SEARCH_RANGE * (1 + static_cast<int>(seeker.SecondsWaited / SECONDS_PER_WIDENING));
  return range > MATCHMAKE_MAX_SEARCH_RANGE ||
         (Gap(seeker, other) <= range && IsRookie(seeker) == IsRookie(other));
}

using Meetings = std::set<std::pair<std::string, std::string>>;

bool HaveJustMet(const Seeker& one, const Seeker& other, const Meetings& justMet) {
  // `justMet` holds the lesser id first, so sorting lets either order of arguments find the pair.
  const auto& [first, second] = std::minmax(one.PlayerId, other.PlayerId);
  return justMet.contains({first, second});
}

/// Whether a third player searches whom one of the two has not just met, and could meet instead.
bool HasAnotherOpponent(const std::vector<Seeker>& seekers, const Seeker& one, const Seeker& other,
                        const Meetings& justMet) {
  return std::ranges::any_of(seekers, [&](const Seeker& third) {
    return third.PlayerId != one.PlayerId && third.PlayerId != other.PlayerId &&
           (!HaveJustMet(one, third, justMet) || !HaveJustMet(other, third, justMet));
  });
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> PairSeekers(const std::vector<Seeker>& seekers,
                                                             const Meetings& justMet) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  const auto keepsApart = [&](const Seeker& one, const Seeker& other) {
    return !justMet.empty() && HaveJustMet(one, other, justMet) &&
           HasAnotherOpponent(seekers, one, other, justMet);
  };
  // A player who searches on two devices is paired once.
  std::set<std::string_view> takenPlayers;
  const auto isTaken = [&](const Seeker& seeker) { return takenPlayers.contains(seeker.PlayerId); };
  for (std::size_t i = 0; i < seekers.size(); ++i) {
    const Seeker& seeker = seekers[i];
    std::optional<std::size_t> nearest;
    // Earlier seekers need no second look: whatever ruled out a pair at their turn still holds. A
    // taken seeker skips the scan, which leaves `nearest` empty.
    for (std::size_t j = i + 1; j < seekers.size() && !isTaken(seeker); ++j) {
      const Seeker& other = seekers[j];
      // On equal gaps the earlier seeker stays. For 100 points, 90 replaces 130, but a later 110
      // does not replace 90.
      if (isTaken(other) || (nearest && Gap(seeker, other) >= Gap(seeker, seekers[*nearest]))) continue;
      if (keepsApart(seeker, other)) continue;
      if (Accepts(seeker, other) && Accepts(other, seeker) && other.PlayerId != seeker.PlayerId) nearest = j;
    }
    if (!nearest) continue;
    takenPlayers.insert(seeker.PlayerId);
    takenPlayers.insert(seekers[*nearest].PlayerId);
    pairs.emplace_back(i, *nearest);
  }
  return pairs;
}

}  // namespace tarvo
