#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "core/data/input_action.h"
#include "engine/scene/handle.h"

namespace tarvo {

/// The tutorial steps that watch an input path. Each hears of every action that the player attempts, and the
/// last one added decides whether it is blocked.
class TutorialVetoes {
 public:
  using Veto = std::function<bool(tarvocore::InputAction action)>;

  /// Lasts no longer than `owner`.
  void Add(const Tracked& owner, Veto veto) { vetoes.emplace_back(owner.GetLifetime(), std::move(veto)); }
  void Remove(const Tracked& owner) {
    std::erase_if(vetoes, [&owner](const auto& entry) { return entry.first == owner.GetLifetime(); });
  }
  void Clear() { vetoes.clear(); }
  bool IsEmpty() const { return vetoes.empty(); }

  bool Blocks(tarvocore::InputAction action) const {
    bool isBlocked = false;
    // A copy, because a step that hears the input it was waiting for removes itself.
    for (const auto& [owner, veto] : std::vector(vetoes)) {
      if (owner.IsAlive()) isBlocked = veto(action);
    }
    return isBlocked;
  }

 private:
  std::vector<std::pair<Lifetime, Veto>> vetoes;
};

}  // namespace tarvo
