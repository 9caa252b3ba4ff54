#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Canvas;

/// For an element at a depth of its own on a canvas with a perspective camera: moves and scales it so that it
/// looks as it would on the canvas. Its scale must be one, and the nodes between it and the canvas
/// untransformed.
class AlignPerspective : public Component {
 public:
  void Initialize();

  bool AllConstrainsWereMet = false;
  Vec3 FinalPosition{0};
  Vec3 FinalLocalScale{1};

 private:
  void Start() override { Initialize(); }
  void OnEnable() override;
  Canvas* FindCanvas() const;

  bool initialized = false;
};

}  // namespace tarvo
