#pragma once

#include "engine/anim/animatable.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/handle.h"

namespace tarvo {

/// Draws a mesh bent by bones and blend shapes. The pose is worked out once, when it is first drawn or
/// measured, and serves the outline pass and every camera.
class SkinnedMeshRenderer : public MeshRenderer, public Animatable {
 public:
  void Describe(Fields& fields) override;

  /// One matrix for each bone, from the mesh's space to the bone's in the rest pose.
  void SetSkeleton(std::vector<Handle<Node>> joints, std::vector<Mat4> inverseBindMatrices);
  const std::vector<Handle<Node>>& Bones() const { return bones; }

  int BlendShapeCount() const;
  const std::string& BlendShapeName(int index) const { return Mesh->BlendShapes.at(index).Name; }
  std::optional<int> FindBlendShape(std::string_view shapeName) const;
  /// 0 is the plain mesh and 1 the full shape.
  float GetBlendShapeWeight(int index) const;
  /// An index that the mesh lacks is ignored.
  void SetBlendShapeWeight(int index, float weight);
  /// Clips reach a weight as "blendShape.NAME".
  std::optional<AnimatedProperty> FindAnimatedProperty(std::string_view name) override;

  /// Copied with the component, but only ever made by a model.
  struct BindPose {
    std::vector<Mat4> InverseMatrices;
  };

 protected:
  const tarvo::Mesh* ShownMesh() const override;

 private:
  std::vector<Mat4> BoneMatrices() const;

  std::vector<Handle<Node>> bones;
  BindPose bindPose;
  std::vector<float> weights;

  // The last pose, and what it was made from.
  mutable std::unique_ptr<tarvo::Mesh> posed;
  mutable std::shared_ptr<tarvo::Mesh> posedSource;
  mutable std::vector<Mat4> posedBones;
  mutable std::vector<float> posedWeights;
};

}  // namespace tarvo
