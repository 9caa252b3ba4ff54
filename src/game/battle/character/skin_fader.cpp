/*
 * Tints the materials of every skinned mesh under its parent node and remembers their former
 * colours, which come back when it is disabled.
 */
#include "game/battle/character/skin_fader.h"

#include "engine/render/skinned_mesh_renderer.h"

namespace tarvo {
namespace {

const RegisterComponent<SkinFader> REGISTRATION("SkinFader");

constexpr const char* TINT_PROPERTY = "_Color";

}  // namespace

void SkinFader::OnParentChanged(bool /*keptWorld*/) {
  if (IsActiveAndEnabled()) Fade();
}

void SkinFader::Fade() {
  // Without this, fading again would record the tint as the original colour, and a fader moved to
  // another model would leave the old one tinted.
  Restore();
  Node* model = GetNode().Parent();
  if (!model) return;
  for (auto* renderer : model->GetAllInChildren<SkinnedMeshRenderer>(Search::IncludeInactive)) {
    for (const auto& material : renderer->MaterialInstances()) {
      faded.push_back({material, material->GetColor(TINT_PROPERTY)});
      material->SetColor(TINT_PROPERTY, tint);
    }
  }
}

void SkinFader::Restore() {
  for (const auto& [material, original] : std::exchange(faded, {})) {
    material->SetColor(TINT_PROPERTY, original);
  }
}

}  // namespace tarvo
