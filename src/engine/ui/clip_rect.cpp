/*
 * Narrows the clip, in pixels, for the nodes drawn below it, and turns down hits outside the same
 * rectangle.
 */
#include "engine/ui/clip_rect.h"

#include "engine/render/draw_list.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<ClipRect> REGISTRATION("ClipRect");

}  // namespace

void ClipRect::Modify(DrawState& state, const DrawList& list) const {
  const Rect pixels = list.ToPixels(RectOf(*this).LocalRect(), state.ToWorld(GetNode()));
  // A nested rectangle that reaches beyond the outer one is cut to their overlap.
  state.Clip = state.Clip ? state.Clip->Intersection(pixels) : pixels;
}

bool ClipRect::AcceptsHit(Vec2 screenPoint, const Camera* camera) const {
  return RectOf(*this).ContainsScreenPoint(screenPoint, camera);
}

}  // namespace tarvo
