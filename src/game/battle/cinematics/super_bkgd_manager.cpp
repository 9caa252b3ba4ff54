/*
 * Writes the look of a super's background into a single material. OnCreate fetches that material,
 * Enable sends a whole look through the small setters, and UpdateCenter also tells subscribers
 * where the centre went. Without a material the setters do nothing, and no centre is announced.
 */
#include "game/battle/cinematics/super_bkgd_manager.h"

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/battle/character/character_definition.h"

namespace tarvo {

const RegisterComponent<SuperBkgdManager> REGISTRATION("SuperBkgdManager");

void SuperBkgdManager::Describe(Fields& fields) {
  fields.Optional("defaultNoiseTexture", defaultNoiseTexture);
  fields.Optional("defaultRampTexture", defaultRampTexture);
}

void SuperBkgdManager::OnCreate() {
  if (auto* renderer = GetInChildren<Renderer>()) material = renderer->MaterialInstance();
}

void SuperBkgdManager::Enable(const SuperBackgroundData& data) {
  // Puts the centre back to the middle, which an earlier UpdateCenter may have moved. Subscribers
  // hear of it before the new textures and colours are written.
  UpdateCenter(0.5f, 0.5f);
  // Only the two textures have a fallback; colours and numbers are taken from the data as they
  // are.
  UpdateTexture(NOISE_TEXTURE, data.noiseTexture ? data.noiseTexture : defaultNoiseTexture);
  UpdateTexture(RAMP_TEXTURE, data.rampTexture ? data.rampTexture : defaultRampTexture);
  UpdateColor(BRIGHT_COLOR, data.bkgdColorBright);
  UpdateColor(DARK_COLOR, data.bkgdColorDark);
  UpdateFloat(U_TILE, data.uTile);
  UpdateFloat(V_TILE, data.vTile);
  UpdateFloat(VORTEX_SPEED, data.vortexSpeed);
  UpdateFloat(SPIN_SPEED, data.spinSpeed);
  UpdateFloat(DARKEN_CENTER, data.darkenCenter);
  UpdateFloat(CENTER_CONTRAST, data.centerContrast);
}

void SuperBkgdManager::UpdateCenter(float x, float y) {
  if (!material) return;
  // Maps 0..1 to -1..1: 0.5 becomes 0, 0.75 becomes 0.5 and 0 becomes -1.
  const Vec2 center = (Vec2(x, y) - 0.5f) * 2.0f;
  material->SetFloat(CENTER_X, center.x);
  material->SetFloat(CENTER_Y, center.y);
  OnCenterUpdated(center.x, center.y);
}

void SuperBkgdManager::UpdateTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (material) material->SetTexture(property, std::move(texture));
}

void SuperBkgdManager::UpdateColor(std::string_view property, Color color) {
  if (material) material->SetColor(property, color);
}

void SuperBkgdManager::UpdateFloat(std::string_view property, float value) {
  if (material) material->SetFloat(property, value);
}

}  // namespace tarvo
