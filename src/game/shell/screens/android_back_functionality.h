#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Lets the back key press the button on its node. One press reaches one button: of those that take input,
/// the last in the hierarchy. On the home screen the key offers to put the game away instead.
class AndroidBackFunctionality : public Component {
 public:
  /// Sends the game to the background, where it keeps its state.
  static void MinimizeApp();

 protected:
  void Update() override;
};

}  // namespace tarvo
