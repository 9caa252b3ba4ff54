/*
 * Draws one quad over the node's rectangle, showing the `uvRect` part of the texture; without a
 * texture it submits nothing, which agrees with what `IsEmpty` reports.
 */
#include "engine/ui/raw_image.h"

#include "engine/render/texture.h"
#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<RawImage> REGISTRATION("RawImage");

}  // namespace

void RawImage::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields.Optional("texture", texture);
  fields.Optional("uvRect", uvRect);
}

void RawImage::Draw(DrawList& list, const DrawState& state) {
  if (!texture) return;
  std::vector<Vertex> quad;
  AddQuad(quad, RectOf(*this).LocalRect(), uvRect);
  Submit(list, state, quad, *texture);
}

}  // namespace tarvo
