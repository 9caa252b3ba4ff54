/*
 * Lets a label be drawn as a scene object, with the node's rectangle as flat bounds and the
 * label's own cached drawing.
 */
#include "engine/text/text_mesh.h"

#include "engine/text/label.h"

namespace tarvo {
namespace {

const RegisterComponent<TextMesh> REGISTRATION("TextMesh");

}  // namespace

Bounds TextMesh::LocalBounds() const {
  const Rect rect = RectOf(*this).LocalRect();
  return {{rect.Min(), 0}, {rect.Max(), 0}};
}

void TextMesh::Draw(DrawList& list) {
  const auto* label = Get<Label>();
  // A disabled label draws nothing here either.
  if (label && label->IsEnabled()) label->DrawText(list, GetNode().LocalToWorld(), Color::White());
}

}  // namespace tarvo
