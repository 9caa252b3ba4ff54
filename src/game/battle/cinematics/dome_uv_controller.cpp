/*
 * Shows a dome with a given material and scrolls its front and back textures, each at its own
 * speed, while the renderer is enabled.
 */
#include "game/battle/cinematics/dome_uv_controller.h"

#include "engine/render/mesh_renderer.h"

namespace tarvo {

const RegisterComponent<DomeUVController> REGISTRATION("DomeUVController");

void DomeUVController::OnCreate() {
  meshRenderer = Get<MeshRenderer>();
  DisableDome();
}

void DomeUVController::EnableDome(std::shared_ptr<Material> material, Vec2 frontSpeed, Vec2 backSpeed) {
  meshRenderer->SetSharedMaterial(std::move(material));
  meshRenderer->SetEnabled(true);
  UVParamsFront = frontSpeed;
  UVParamsBack = backSpeed;
}

void DomeUVController::DisableDome() {
  if (meshRenderer) meshRenderer->SetEnabled(false);
}

void DomeUVController::Update() {
  if (!meshRenderer || !meshRenderer->IsEnabled() || !meshRenderer->SharedMaterial()) return;
  // The offsets are written to the renderer's own instance, so the shared material is not scrolled
  // along with it.
  Material& material = *meshRenderer->MaterialInstance();
  for (const auto& [texture, speed] :
       {std::pair(FRONT_TEX_NAME, UVParamsFront), std::pair(BACK_TEX_NAME, UVParamsBack)}) {
    // Scaling by the frame time keeps the speed independent of the frame rate: 0.5 a second over
    // 0.02 seconds adds 0.01.
    material.SetTextureOffset(texture, material.GetTextureOffset(texture) + speed * Time::DeltaTime());
  }
}

}  // namespace tarvo
