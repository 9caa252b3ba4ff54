/*
 * Copies the vortex material's properties onto a particle system's material when enabled, then
 * follows the centre alone through an event. Other changes to the vortex reach the particles at
 * the next enabling. The subscription lasts from OnEnable to OnDisable.
 */
#include "game/battle/cinematics/super_bkgd_manager_particle.h"

#include "base/log.h"
#include "engine/particles/particle_system.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/director/battle_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<SuperBkgdManagerParticle> REGISTRATION("SuperBkgdManagerParticle");

// A property that `src` lacks is logged and skipped, so `mat` keeps its own value for it.
void CopyLook(const Material& src, Material& mat) {
  using Vortex = SuperBkgdManager;
  const auto has = [&src](std::string_view property, std::string_view reportedAs) {
    if (!src.HasProperty(property)) Log::Warning("Could not find material property:  {}", reportedAs);
    return src.HasProperty(property);
  };
  for (const auto texture : {Vortex::NOISE_TEXTURE, Vortex::RAMP_TEXTURE}) {
    if (has(texture, texture)) mat.SetTexture(texture, src.GetTexture(texture));
  }
  for (const auto color : {Vortex::BRIGHT_COLOR, Vortex::DARK_COLOR}) {
    // Colours are reported without their leading underscore: "_BkgdColorDark" is logged as
    // "BkgdColorDark".
    if (has(color, color.substr(1))) mat.SetColor(color, src.GetColor(color));
  }
  for (const auto number :
       {Vortex::U_TILE, Vortex::V_TILE, Vortex::VORTEX_SPEED, Vortex::SPIN_SPEED, Vortex::DARKEN_CENTER,
        Vortex::CENTER_CONTRAST, Vortex::CENTER_X, Vortex::CENTER_Y}) {
    if (has(number, number)) mat.SetFloat(number, src.GetFloat(number));
  }
}

}  // namespace

void SuperBkgdManagerParticle::OnEnable() {
  background = BattleManager::instance()->SuperBackground;
  if (!background) return;
  // Subscribing comes before the checks below, so the handler can be called while `mat` is still
  // null and has to test for it.
  background->OnCenterUpdated.Subscribe(this, &SuperBkgdManagerParticle::OnCenterUpdated);

  auto* particles = Get<ParticleSystem>();
  if (!particles || !background->GetMaterial()) return;
  mat = particles->MaterialInstance();
  CopyLook(*background->GetMaterial(), *mat);
}

void SuperBkgdManagerParticle::OnDisable() {
  // `background` is null here if there was no vortex when this was enabled.
  if (background) background->OnCenterUpdated.Unsubscribe(this);
}

void SuperBkgdManagerParticle::OnCenterUpdated(float x, float y) {
  if (!mat) return;
  mat->SetFloat(SuperBkgdManager::CENTER_X, x);
  mat->SetFloat(SuperBkgdManager::CENTER_Y, y);
}

}  // namespace tarvo
