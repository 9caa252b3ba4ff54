/*
 * Gives rendering tests a small engine with a fixed camera, helpers that put coloured squares in
 * front of it, and a pixel comparison for the resulting screenshots.
 */
#pragma once

#include <fmt/core.h>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "support/engine_test.h"

namespace tarvo {

inline constexpr Color RED{1, 0, 0, 1};
inline constexpr Color GREEN{0, 1, 0, 1};
inline constexpr Color BLUE{0, 0, 1, 1};

inline testing::AssertionResult Shows(const Picture& image, int x, int y, Color expected) {
  const Color actual = image.At(x, y);
  // Measures the distance over all four channels, alpha included. A single channel may be off by
  // 7/255 = 0.027, but not by 8/255 = 0.031.
  if (glm::length(actual.ToVec4() - expected.ToVec4()) < 0.03f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << fmt::format("({}, {}) is {}, not {}", x, y, actual.ToHex(),
                                                    expected.ToHex());
}

/// A black screen of 100 x 100, seen by a camera for which one unit is one pixel.
class RenderTest : public EngineTest {
 protected:
  explicit RenderTest(bool hasGraphics = true)
      : EngineTest({.Content = true, .Graphics = hasGraphics, .ScreenSize = {100, 100}}) {}

  static Camera& AddCamera() {
    // The orthographic size is half the height, so 50 covers 100 units. Centred on (50, 50), the
    // view has world (0, 0) at its lower left corner, and a greater z lies farther away.
    return *Spawn(R"({"position": [50, 50, -100], "Camera": {"orthographic": true, "orthographicSize": 50}})")
                .Get<Camera>();
  }

  static std::shared_ptr<Material> Paint(Color color, std::string_view shader = "unlit") {
    auto material = Material::Create(shader);
    material->SetColor("_Color", color);
    return material;
  }

  static MeshRenderer& AddSquare(Vec3 center, float size, std::shared_ptr<Material> material,
                                 Node* parent = nullptr) {
    Node& node = Node::Create("Square", parent);
    // The position is relative to the parent, and without one it is in world units, that is
    // pixels.
    node.SetLocalPosition(center);
    node.SetLocalScale(Vec3(size));
    auto& renderer = node.Add<MeshRenderer>();
    renderer.Mesh = Mesh::Quad();
    renderer.SetSharedMaterial(std::move(material));
    return renderer;
  }

  // Initialised after the base class, so the engine already runs when the camera is spawned.
  Camera& camera = AddCamera();
};

}  // namespace tarvo
