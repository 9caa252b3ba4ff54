/*
 * Scrolls ripple textures and bends a camera's picture with them. SpaceDistortion makes the effect
 * camera draw into a texture and gives that same texture to its screen material, through which
 * OnRenderImage then copies the picture. DistortionObject chooses its material by the camera that
 * is about to draw it, while HeatDistortionObject moves the ripples of its own material instance
 * on each update.
 */
#include "game/battle/effects/distortion.h"

#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace tarvo {
namespace {

const RegisterComponent<DistortionObject> DISTORTION_OBJECT("DistortionObject");
const RegisterComponent<HeatDistortionObject> HEAT_DISTORTION_OBJECT("HeatDistortionObject");
const RegisterComponent<SpaceDistortion> SPACE_DISTORTION("SpaceDistortion");

constexpr std::string_view DISTORTION_PROPERTY_NAME = "_DistortTex";
constexpr float SCROLL_STEPS_PER_TEXTURE = 10000;

}  // namespace

void DistortionObject::Describe(Fields& fields) {
  fields.Required("matForMainCam", matForMainCam);
  fields.Required("matForEffectCam", matForEffectCam);
  fields.Optional("tilingSpeed", tilingSpeed);
}

void DistortionObject::OnCreate() {
  renderer = Get<Renderer>();
  renderer->SetSharedMaterial(matForEffectCam);
  renderer->onWillRender.Subscribe(this, &DistortionObject::OnWillRender);
}

// Called for each camera about to draw the renderer, so the object can look different to two
// cameras in one frame. A camera with another name gets whichever material was set last.
void DistortionObject::OnWillRender(const Camera& camera) {
  const std::string& viewer = camera.GetNode().Name();
  if (viewer == "Main Camera") renderer->SetSharedMaterial(matForMainCam);
  if (viewer != "EffectCamera") return;

  renderer->SetSharedMaterial(matForEffectCam);
  // Rounds the movement down to whole steps of 1/10000 of the texture: speed 1 over 0.01666 s
  // gives 166 steps, or 0.0166.
  const float steps = std::floor(tilingSpeed * Time::DeltaTime() * SCROLL_STEPS_PER_TEXTURE);
  Vec2 offset = matForEffectCam->GetTextureOffset(Material::MAIN_TEXTURE);
  // Wrapping keeps the offset small, so it does not lose float precision over time: 0.995 + 0.0166
  // becomes 0.0116.
  offset.y = std::fmod(offset.y + steps / SCROLL_STEPS_PER_TEXTURE, 1.0f);
  matForEffectCam->SetTextureOffset(Material::MAIN_TEXTURE, offset);
}

void HeatDistortionObject::Describe(Fields& fields) {
  fields.Optional("DistortionMaterial", distortionMaterial);
  fields.Optional("DistortionMoveSpeed", distortionMoveSpeed);
}

void HeatDistortionObject::OnCreate() {
  const Handle<Renderer> renderer = Get<Renderer>();
  const auto& own = renderer->SharedMaterial();
  // The swap must come before the instance is made, or the instance would copy the material
  // without ripples.
  if (!own || !own->HasProperty(DISTORTION_PROPERTY_NAME)) renderer->SetSharedMaterial(distortionMaterial);
  distortionMaterialInstance = renderer->MaterialInstance();
}

void HeatDistortionObject::Update() {
  if (!distortionMaterialInstance) return;
  Vec2& offset = currentDistortionTextureOffset;
  distortionMaterialInstance->SetTextureOffset(DISTORTION_PROPERTY_NAME, offset);
  // The fraction stays from 0 up to 1 for negative speeds too: -0.01 becomes 0.99.
  offset = glm::fract(offset + distortionMoveSpeed * Time::DeltaTime());
}

void SpaceDistortion::Describe(Fields& fields) {
  fields.Required("effectCamera", effectCamera);
  fields.Required("screenMat", screenMat);
  fields.Optional("renderTextureWidth", renderTextureWidth);
  fields.Optional("renderTextureHeight", renderTextureHeight);
}

void SpaceDistortion::Start() {
  const auto heatTex = std::make_shared<RenderTexture>(renderTextureWidth, renderTextureHeight);
  heatTex->SetRepeats(true);
  effectCamera->TargetTexture = heatTex;
  // Both cameras need the same field of view for the ripples to line up with the picture. It is
  // copied once, so later changes to the main camera are not followed.
  if (const Camera* main = Camera::Main()) effectCamera->FieldOfView = main->FieldOfView;
  screenMat = screenMat->Clone();  // The template's would keep the texture alive.
  screenMat->SetTexture("_DistortionTex", heatTex);
}

void SpaceDistortion::OnRenderImage(const RenderTexture& source, RenderTexture& destination) {
  Graphics::Blit(source, destination, screenMat.get());
}

}  // namespace tarvo
