#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace tarvo {

class Node;

/// The contents of a glTF file, mirrored along X into the engine's left-handed space. docs/engine.md lists
/// what is read from it.
class Model : public Asset {
 public:
  static constexpr std::string_view KIND = "model";

  /// A mesh with a material for each submesh.
  struct Shape {
    std::shared_ptr<tarvo::Mesh> Mesh;
    std::vector<std::shared_ptr<Material>> Materials;
    std::vector<float> BlendShapeWeights;
  };

  struct Skin {
    std::vector<std::size_t> Joints;  ///< Into `Parts`.
    std::vector<Mat4> InverseBindMatrices;
  };

  /// What becomes one node.
  struct Part {
    std::string Name;
    Vec3 Position{0};
    Quat Rotation = NO_ROTATION;
    Vec3 Scale{1};
    std::optional<std::size_t> Shape;
    std::optional<std::size_t> Skin;
    std::vector<std::size_t> Children;
  };

  /// Throws `AssetError` for a damaged file or one that refers to other files.
  static std::shared_ptr<Model> Decode(const AssetData& data);

  /// Makes the model's nodes and renderers below `parent`.
  void CreateNodes(Node& parent) const;

  std::vector<Shape> Shapes;
  std::vector<Skin> Skins;
  std::vector<Part> Parts;
  std::vector<std::size_t> Roots;
};

}  // namespace tarvo
