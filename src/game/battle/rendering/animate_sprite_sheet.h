#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Material;

/// Plays the main texture of the renderer beside it as a flip-book: left to right, top row first.
class AnimateSpriteSheet : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void Start() override;
  void Update() override;
  Vec2 FrameSize() const { return 1.0f / Vec2(uTile, vTile); }

  int uTile = 1;
  int vTile = 1;
  float fps = 10;
  std::shared_ptr<Material> mat;
};

}  // namespace tarvo
