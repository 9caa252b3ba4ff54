#pragma once

#include "engine/scene/behaviour.h"
#include "game/battle/board/gem_renderer.h"

namespace tarvo {

class ClientBoardReference;
class RectTransform;

/// What the views of gems, power gems and outlines share. A view's node is scaled to one cell, so all below
/// it is measured in cells. The board's `GemManager` makes and places them.
class BaseClientGem : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Shows that what it draws has left the board.
  virtual void Remove(Node& vfxContainer, bool playAudio) = 0;
  virtual void TurnToStone();

  float Width() const { return GetNode().LocalScale().x; }
  float Height() const { return GetNode().LocalScale().y; }
  float HalfWidth() const { return Width() / 2; }
  float HalfHeight() const { return Height() / 2; }
  const GemRenderer& GetRenderer() const { return *myRenderer; }
  /// Into the board grid at the size of one cell. A gem view has its own, as it may go to the preview.
  void SetParent() { FitIntoGrid(); }

 protected:
  /// Moves under `parent` and takes its layer, and the size of one of that many cells of it.
  void FitInto(RectTransform& parent, IVec2 cells);
  void FitIntoGrid();
  /// Centres the view on a cell; fractions lie between cells.
  void PlaceAt(Vec2 cell);
  /// The position is in cells from the board's corner. Nothing is shown without a template.
  void ShowEffect(Node& vfxContainer, Node* effect, Vec2 position, float scale = 1) const;
  /// Keeps the present material when given none.
  void SetMaterial(std::shared_ptr<Material> material);

  Handle<Node> visualRoot;
  Handle<GemRenderer> myRenderer;
  /// Optional: lies over the stone in the same material, as a mark or as a counter gem's glass.
  Handle<GemRenderer> overlayRenderer;
  Handle<ClientBoardReference> boardReference;
};

}  // namespace tarvo
