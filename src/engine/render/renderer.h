#pragma once

#include <memory>
#include <vector>

#include "engine/render/drawable.h"
#include "engine/render/geometry.h"
#include "engine/render/material.h"
#include "engine/scene/event.h"

namespace tarvo {

/// In a template, a list of materials or a single one.
struct MaterialList : std::vector<std::shared_ptr<Material>> {};

template <>
struct FieldTraits<MaterialList> {
  static void Read(MaterialList& materials, const Json& json, ReadContext& context);
};

/// Base of what draws with materials: meshes, sprites, particles and trails. Below a canvas it is drawn at
/// its place in the hierarchy, clipped and faded like the graphics around it, unless it has a sorting of its
/// own.
class Renderer : public Drawable {
 public:
  /// Lists the sorting and "material", which is one material or a list with one for each submesh.
  void Describe(Fields& fields) override;

  /// The first material, which others may use too; null when there is none.
  const std::shared_ptr<Material>& SharedMaterial() const;
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> value) { materials = {std::move(value)}; }

  /// This renderer's own copies, made on first use. A renderer with its own material is not batched.
  const std::shared_ptr<Material>& MaterialInstance();
  const std::vector<std::shared_ptr<Material>>& MaterialInstances();

  /// In the node's space.
  virtual Bounds LocalBounds() const = 0;
  Bounds WorldBounds() const;

  /// Raised before each camera draws this. Subscribers may change materials, but not the hierarchy.
  Event<const Camera&> onWillRender;

 protected:
  /// What is drawn with, and copied by `MaterialInstance`, while no material is set.
  virtual std::shared_ptr<Material> DefaultMaterial() const { return Material::Default("unlit"); }
  /// The material of that slot, else the first, else the default.
  const Material& MaterialFor(std::size_t slot) const;

 private:
  MaterialList materials;
  std::vector<std::weak_ptr<Material>> instances;
  mutable std::shared_ptr<Material> fallback;
};

}  // namespace tarvo
