#pragma once

#include "engine/scene/component.h"

namespace tarvo {

/// Placed in a scene made for trying something out: it hides what the scene holds and starts the game from
/// the boot scene, so that a game begun there runs as it would from launch.
class PlayGameFromTestScene : public Component {
 protected:
  void OnCreate() override;
};

}  // namespace tarvo
