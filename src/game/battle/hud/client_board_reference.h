#pragma once

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {

/// The places that the battle HUD sets aside for one board. The grid and the effect container cover the same
/// rectangle and have their pivots at its bottom left corner; the preview has its own in the middle.
class ClientBoardReference : public Component {
 public:
  void Describe(Fields& fields) override;

  /// The grid's width over its columns.
  float GemWidth() const;
  /// The grid's height over its rows.
  float RowHeight() const;
  RectTransform& BoardTransform() const { return *boardGridPosition; }
  /// The cell of the next pair's upper gem; the lower one hangs below it.
  RectTransform& NextGemTransform() const { return *nextGemPreviewPosition; }
  RectTransform& VFXContainer() const { return *vfxContainerTransform; }
  /// The board's root, whose layer names the board.
  Node& BoardGroup() const { return *boardGroup; }
  /// Whether gems keep their template's proportions rather than fill their rows.
  bool KeepAspectRatio() const { return keepAspectRatio; }

 private:
  Handle<RectTransform> nextGemPreviewPosition;
  bool keepAspectRatio = false;
  Handle<RectTransform> boardGridPosition;
  Handle<RectTransform> vfxContainerTransform;
  Handle<Node> boardGroup;
};

}  // namespace tarvo
