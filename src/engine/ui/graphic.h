#pragma once

#include <memory>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/ui/draw_state.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {

class Material;
class Texture;

/// Base of what a canvas draws into a node's rectangle. By itself it draws nothing, which with
/// "raycastTarget" makes an unseen area that stops pointers.
class Graphic : public Component {
 public:
  void Describe(Fields& fields) override;

  Color GetColor() const { return color; }
  void SetColor(Color value) { color = value; }
  float Alpha() const { return color.a; }
  void SetAlpha(float value) { color.a = value; }

  /// Null while it is drawn with the usual one.
  const std::shared_ptr<Material>& GetMaterial() const { return material; }
  void SetMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

  /// Whether it stops pointers. Controls and other listeners catch them without this.
  bool IsRaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value) { raycastTarget = value; }

  /// Whether it has nothing to show.
  virtual bool IsEmpty() const { return true; }
  virtual void Draw(DrawList& /*list*/, const DrawState& /*state*/) {}

 protected:
  /// A subclass that overrides this calls it.
  void OnCreate() override { RectOf(*this); }

  /// Adds quads in this graphic's colour and material.
  void Submit(DrawList& list, const DrawState& state, const std::vector<Vertex>& quads,
              const Texture& texture);

 private:
  Color color;
  std::shared_ptr<Material> material;
  std::shared_ptr<Material> usualMaterial;
  bool raycastTarget = false;
};

/// Appends the four corners of an upright quad.
void AddQuad(std::vector<Vertex>& quads, const Rect& area, const Rect& uv, Vertex style = {});

}  // namespace tarvo
