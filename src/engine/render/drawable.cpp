/*
 * OnEnable and OnDisable keep one program-wide list of bare pointers, and All hands it out by
 * reference, so a loop over it must not enable or disable a drawable.
 */
#include "engine/render/drawable.h"

#include "engine/render/camera.h"
#include "engine/scene/node.h"

namespace tarvo {
namespace {

std::vector<Drawable*> enabledDrawables;

}  // namespace

SortingLayer SortingLayerNamed(std::string_view name) {
  return ParseEnum<SortingLayer>(name).value_or(SortingLayer::Default);
}

const std::vector<Drawable*>& Drawable::All() {
  return enabledDrawables;
}

void Drawable::Describe(Fields& fields) {
  fields.Optional("sortingLayer", SortingLayer);
  fields.Optional("sortingOrder", SortingOrder);
}

bool Drawable::IsSeenBy(const Camera& camera) const {
  return camera.CullingMask.Contains(GetNode().Layer());
}

void Drawable::OnEnable() {
  enabledDrawables.push_back(this);
}

void Drawable::OnDisable() {
  // Erasing closes the gap without changing the order of the others.
  std::erase(enabledDrawables, this);
}

}  // namespace tarvo
