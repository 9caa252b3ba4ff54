/*
 * Applies authored draw settings to renderers. Queue and trail sorting are set once, on creation,
 * while the scale check is repeated on each update because the scale can change meanwhile.
 */
#include "game/battle/effects/draw_settings.h"

#include "engine/particles/trail_renderer.h"

namespace tarvo {
namespace {

const RegisterComponent<RenderingOrderSetter> ORDER("RenderingOrderSetter");
const RegisterComponent<GhostRenderingOrderSetter> GHOST_ORDER("GhostRenderingOrderSetter");
const RegisterComponent<ChangeTrailSortingLayer> TRAIL_SORTING("ChangeTrailSortingLayer");
const RegisterComponent<HideMeshBelowScaleThreshold> HIDE_MESH("HideMeshBelowScaleThreshold");
const RegisterComponent<ShowWaterInEditor> WATER("ShowWaterInEditor");

}  // namespace

void RenderingOrderSetter::OnCreate() {
  // Works on the material instance, so that other renderers with the same shared material keep
  // their queue.
  if (auto* renderer = Get<Renderer>()) renderer->MaterialInstance()->State.Queue = order;
}

void ChangeTrailSortingLayer::Describe(Fields& fields) {
  fields.Optional("sortOrder", sortOrder);
  fields.Optional("sortLayer", sortLayer);
}

void ChangeTrailSortingLayer::OnCreate() {
  const Handle<TrailRenderer> trail = Get<TrailRenderer>();
  trail->SortingLayer = SortingLayerNamed(sortLayer);
  trail->SortingOrder = sortOrder;
}

void HideMeshBelowScaleThreshold::Describe(Fields& fields) {
  fields.Optional("scaleThreshold", scaleThreshold);
  fields.Optional("renderers", renderers);
}

void HideMeshBelowScaleThreshold::Update() {
  for (const auto& renderer : renderers) {
    if (!renderer) continue;
    const Vec3 scale = renderer->GetNode().LocalScale();
    // The largest axis decides: at a threshold of 0.5, a scale of (0.1, 0.6, 0.1) is drawn and a
    // uniform 0.5 is hidden. Only the renderer is switched, so the node stays active and can show
    // again.
    renderer->SetEnabled(std::max({scale.x, scale.y, scale.z}) > scaleThreshold);
  }
}

}  // namespace tarvo
