/*
 * Keeps the enabled lights in the order they were enabled. `For` searches from the back, so the
 * latest match wins. The list holds bare pointers, so a light must be disabled before it is
 * destroyed.
 */
#include "engine/render/light.h"

#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<Light> REGISTRATION("Light");

std::vector<const Light*> enabledLights;

}  // namespace

const Light* Light::For(LayerMask layers) {
  const auto found = std::find_if(enabledLights.rbegin(), enabledLights.rend(),
                                  [layers](const Light* light) { return light->CullingMask & layers; });
  return found == enabledLights.rend() ? nullptr : *found;
}

void Light::Describe(Fields& fields) {
  fields.Optional("color", Color);
  fields.Optional("intensity", Intensity);
  fields.Optional("cullingMask", CullingMask);
}

void Light::OnEnable() {
  enabledLights.push_back(this);
}

void Light::OnDisable() {
  std::erase(enabledLights, this);
}

}  // namespace tarvo
