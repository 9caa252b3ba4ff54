#pragma once

#include <stdexcept>
#include <vector>

#include "base/random_source.h"
#include "engine/scene/engine.h"

namespace tarvo {

/// A value with its share of a weighted pick.
template <class T>
struct ProportionValue {
  static ProportionValue Create(double proportion, T value) { return {proportion, std::move(value)}; }

  double Proportion = 0;
  T Value{};
};

/// The shares are not normalised: a draw that lies beyond their sum throws.
template <class T>
const T& ChooseByRandom(const std::vector<ProportionValue<T>>& entries,
                        RandomSource& random = Engine::Random()) {
  double draw = random.Value();
  for (const auto& entry : entries) {
    if (draw < entry.Proportion) return entry.Value;
    draw -= entry.Proportion;
  }
  throw std::logic_error("The proportions in the collection do not add up to 1.");
}

}  // namespace tarvo
