#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace tarvo {

class Camera;
class DrawList;

/// The coarsest order among things that are blended.
enum class SortingLayer { Background = -1, Default, UI, Overlay };

/// The layer of that name; `Default` for any other name.
SortingLayer SortingLayerNamed(std::string_view name);

/// Whatever a camera draws: a `Renderer` or a canvas. Solid things are drawn first; the rest by sorting
/// layer, sorting order, the material's queue, and from far to near.
class Drawable : public Component {
 public:
  /// The enabled ones, in the order they were enabled.
  static const std::vector<Drawable*>& All();

  /// Lists "sortingLayer" and "sortingOrder".
  void Describe(Fields& fields) override;

  /// By default, when the node's layer is in the camera's mask.
  virtual bool IsSeenBy(const Camera& camera) const;
  /// A group is sorted as one thing and keeps the order in which it adds its triangles, which ignore the
  /// depth buffer. It also places the renderers below its node: see `DrawList::AddInPlace`.
  virtual bool IsGroup() const { return false; }
  /// Adds what is to be drawn; called once for each camera that sees it. Must not change the hierarchy.
  virtual void Draw(DrawList& list) = 0;

  /// True when either sorting field has left its default.
  bool HasOwnSorting() const { return SortingLayer != SortingLayer::Default || SortingOrder != 0; }

  tarvo::SortingLayer SortingLayer = SortingLayer::Default;
  int SortingOrder = 0;

 protected:
  /// A subclass that overrides these calls them.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarvo
