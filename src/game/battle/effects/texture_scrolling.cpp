/*
 * Shifts texture offsets on a renderer's material instance. ScrollUV picks its textures once, in
 * `Start`, and writes one running offset to all of them, so that they stay aligned. UVTiling
 * stores no offset and goes on from the one it reads back from the material.
 */
#include "game/battle/effects/texture_scrolling.h"

#include "engine/render/mesh_renderer.h"

namespace tarvo {
namespace {

const RegisterComponent<ScrollUV> SCROLL_UV("ScrollUV");
const RegisterComponent<UVTiling> UV_TILING("UVTiling");

constexpr std::string_view TEX_NAMES[] = {"_Diffuse", "_Albedo", "_NormalMap", "_Emission"};

}  // namespace

void ScrollUV::Describe(Fields& fields) {
  fields.Optional("uSpeed", uSpeed);
  fields.Optional("vSpeed", vSpeed);
}

void ScrollUV::Start() {
  auto* renderer = Get<MeshRenderer>();
  if (!renderer) return;
  mat = renderer->MaterialInstance();
  for (const std::string_view name : TEX_NAMES) {
    if (mat->HasProperty(name)) textureNames.push_back(name);
  }
  if (textureNames.empty()) textureNames.push_back(Material::MAIN_TEXTURE);
}

void ScrollUV::Update() {
  // Without a renderer `Start` leaves the list empty, so the null `mat` is not touched.
  for (const std::string_view name : textureNames)
    mat->SetTextureOffset(name, offset);
  offset += Vec2(uSpeed, vSpeed) * Time::DeltaTime();
}

void UVTiling::Update() {
  auto* renderer = Get<Renderer>();
  if (!renderer) return;
  Material& material = *renderer->MaterialInstance();
  Vec2 offset = material.GetTextureOffset(Material::MAIN_TEXTURE);
  offset.y += tilingSpeed * Time::DeltaTime();
  // A step to 1.02 goes on from 0.02, which looks the same on a repeating texture.
  if (offset.y > 1) offset.y = std::fmod(offset.y, 1.0f);
  material.SetTextureOffset(Material::MAIN_TEXTURE, offset);
}

}  // namespace tarvo
