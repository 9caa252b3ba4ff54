/*
 * Keeps a copy of what the camera draws and filters a texture through a shader on request. Each
 * picture passes through OnRenderImage, which also fills the shared texture once
 * BackgroundRenderTexture has made it. ApplyShaderToTexture works apart from that, on the texture
 * it is given. Both get their material from BlurMaterial, which sets the shader's values anew at
 * each call, so a changed field shows at the next blit.
 */
#include "game/shell/transitions/overlay_screen_background.h"

#include "engine/os/display.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"

namespace tarvo {
namespace {

const RegisterComponent<OverlayScreenBackground> REGISTRATION("OverlayScreenBackground");

}  // namespace

RenderTexture::ColorFormat OverlayScreenBackground::GetRenderTextureFormat() {
  using enum RenderTexture::ColorFormat;
  // Rgb565 takes two bytes a pixel and holds no alpha; a device without it gets Rgba.
  return RenderTexture::IsSupported(Rgb565) ? Rgb565 : Rgba;
}

void OverlayScreenBackground::Describe(Fields& fields) {
  fields.Optional("overlayBackgroundShader", overlayBackgroundShader);
  fields.Optional("saturation", saturation);
  fields.Optional("contrast", contrast);
  fields.Optional("blur", blur);
  fields.Optional("levelDark", levelDark);
  fields.Optional("levelLight", levelLight);
  fields.Optional("colorOverlay", colorOverlay);
  fields.Optional("debug", debug);
}

std::shared_ptr<RenderTexture> OverlayScreenBackground::NewTexture() {
  return std::make_shared<RenderTexture>(Display::Height(), Display::Width(), GetRenderTextureFormat());
}

const std::shared_ptr<RenderTexture>& OverlayScreenBackground::BackgroundRenderTexture() {
  if (!backgroundRenderTexture) backgroundRenderTexture = NewTexture();
  return backgroundRenderTexture;
}

void OverlayScreenBackground::OnRenderImage(const RenderTexture& source, RenderTexture& destination) {
  // Until someone has asked for the texture there is none, and this copy is skipped.
  if (backgroundRenderTexture) Graphics::Blit(source, *backgroundRenderTexture);
  Graphics::Blit(source, destination, debug ? BlurMaterial() : nullptr);
}

void OverlayScreenBackground::ApplyShaderToTexture(RenderTexture& source) {
  if (!cachedTransferTexture) cachedTransferTexture = NewTexture();
  // A blit should not read and write the same texture, so the result goes to a second one and is
  // then copied back.
  Graphics::Blit(source, *cachedTransferTexture, BlurMaterial());
  Graphics::Blit(*cachedTransferTexture, source);
  OnSnapshotDone();
}

const Material* OverlayScreenBackground::BlurMaterial() {
  if (!overlayBackgroundShader) return nullptr;
  if (!overlayBackgroundMaterial)
    overlayBackgroundMaterial = std::make_shared<Material>(overlayBackgroundShader);
  Material& material = *overlayBackgroundMaterial;
  material.SetFloat("_Contrast", contrast);
  material.SetFloat("_Saturation", saturation);
  material.SetFloat("_Blur", blur);
  material.SetFloat("_LevelLight", levelLight);
  material.SetFloat("_LevelDark", levelDark);
  material.SetColor("_ColorOverlay", colorOverlay);
  // One keyword is on at a time: a limit of 700 turns on GAUSS_ON, and 699 turns on GAUSS_OFF.
  const bool isGaussian = Shader::GlobalMaximumLod >= MAX_SHADER_LOD;
  material.SetKeyword("GAUSS_ON", isGaussian);
  material.SetKeyword("GAUSS_OFF", !isGaussian);
  return &material;
}

}  // namespace tarvo
