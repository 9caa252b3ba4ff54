#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

struct Seeker {
  std::string PlayerId;
  int Points = 0;
  double SecondsWaited = 0;
};

/// Who plays whom, as pairs of indices. The seekers come longest waiting first, and each in turn takes the
/// nearest in points of those that it and they would accept. What a seeker accepts widens while it waits: at
/// first newcomers meet only newcomers, and in the end anybody meets anybody but themselves. A player who
/// searches more than once is paired at most once. Two players who have just met, a pair in `justMet` (the
/// lesser id first), are not paired while a third searches whom either of them has not just met.
std::vector<std::pair<std::size_t, std::size_t>> PairSeekers(
    const std::vector<Seeker>& seekers, const std::set<std::pair<std::string, std::string>>& justMet = {});

}  // namespace tarvo
