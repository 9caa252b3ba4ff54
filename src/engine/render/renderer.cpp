/*
 * Keeps a renderer's materials by slot and decides which one a slot is drawn with. Shared
 * materials are used as they are until MaterialInstances replaces them with copies that belong to
 * this renderer.
 */
#include "engine/render/renderer.h"

#include "engine/scene/node.h"

namespace tarvo {

void FieldTraits<MaterialList>::Read(MaterialList& materials, const Json& json, ReadContext& context) {
  ReadValue<std::vector<std::shared_ptr<Material>>>(materials, json.IsArray() ? json : Json::Array({json}),
                                                    context);
}

void Renderer::Describe(Fields& fields) {
  Drawable::Describe(fields);
  fields.Optional("material", materials);
}

const std::shared_ptr<Material>& Renderer::SharedMaterial() const {
  // Gives the returned reference something to refer to when the list is empty.
  static const std::shared_ptr<Material> none;
  return materials.empty() ? none : materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) materials.emplace_back();
  materials.front() = std::move(material);
}

const std::shared_ptr<Material>& Renderer::MaterialInstance() {
  return MaterialInstances().front();
}

const std::vector<std::shared_ptr<Material>>& Renderer::MaterialInstances() {
  if (materials.empty()) materials.emplace_back();
  instances.resize(materials.size());
  for (std::size_t slot = 0; slot < materials.size(); ++slot) {
    // A slot that still holds the copy made for it is kept; one that was given another material
    // since is copied again. The weak pointers recognise the copies without keeping replaced ones
    // alive.
    if (materials[slot] && materials[slot] == instances[slot].lock()) continue;
    materials[slot] = MaterialFor(slot).Clone();
    instances[slot] = materials[slot];
  }
  return materials;
}

Bounds Renderer::WorldBounds() const {
  return LocalBounds().Transformed(GetNode().LocalToWorld());
}

const Material& Renderer::MaterialFor(std::size_t slot) const {
  // With materials A and null, slots 1 and 5 both give A.
  if (slot < materials.size() && materials[slot]) return *materials[slot];
  if (SharedMaterial()) return *SharedMaterial();
  if (!fallback) fallback = DefaultMaterial();
  return *fallback;
}

}  // namespace tarvo
