#pragma once

#include <numeric>
#include <span>

namespace tarvo {

/// Of at least one sample.
inline double MeanOf(std::span<const double> samples) {
  return std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
}

}  // namespace tarvo
