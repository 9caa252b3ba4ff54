#pragma once

#include "engine/ui/draw_state.h"

namespace tarvo {

/// Fades, locks or hides from pointers everything on and below its node.
class CanvasGroup : public Component, public DrawModifier {
 public:
  /// False when a group on or above the node is not interactable.
  static bool AllowsInteraction(const Node& node);

  void Describe(Fields& fields) override;
  void Modify(DrawState& state, const DrawList& list) const override;

  float Alpha = 1;
  bool Interactable = true;    ///< When false the controls below still catch pointers, but do not act.
  bool BlocksRaycasts = true;  ///< When false pointers pass through.
};

}  // namespace tarvo
