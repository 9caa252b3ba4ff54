// Components that settle when, and whether, a renderer is drawn.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Renderer;

/// Puts its node's renderer in another render queue.
class RenderingOrderSetter : public Component {
 public:
  void Describe(Fields& fields) override { fields.Optional("order", order); }

 private:
  void OnCreate() override;

  int order = 3004;
};

class GhostRenderingOrderSetter : public RenderingOrderSetter {};

/// Sorts its node's trail, by default in front of the interface.
class ChangeTrailSortingLayer : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;

  int sortOrder = 149;
  std::string sortLayer = "UI";
};

/// Hides the meshes that a clip has shrunk away.
class HideMeshBelowScaleThreshold : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void Update() override;

  float scaleThreshold = 0.5f;
  std::vector<Handle<Renderer>> renderers;
};

/// Marks water for editing tools; it does nothing in the game.
class ShowWaterInEditor : public Component {};

}  // namespace tarvo
