#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/geometry.h"

namespace tarvo {

class Camera;
class Drawable;
class Material;
class Mesh;
class Renderer;
class Texture;

/// Loose triangles: an image, a run of text, the particles of one system.
struct Triangles {
  std::span<const Vertex> Vertices{};
  /// Clockwise is the front. With no indices, every four vertices are a quad.
  std::span<const std::uint32_t> Indices{};
  Mat4 Transform{1};  ///< To world space.
  const tarvo::Material* Material = nullptr;
  const tarvo::Texture* Texture = nullptr;  ///< Stands in for the material's "_MainTex".
  Color Tint{};                             ///< Multiplies `Color`; its alpha also fades `Color2`.
};

/// Everything that one camera draws, gathered from the drawables it sees and put into few draw calls.
/// Triangles and small meshes that share material, texture and clip are joined, also across others that lie
/// between them in the order but elsewhere in the picture. Vertices are copied; materials, textures and
/// meshes must outlive the list.
class DrawList {
 public:
  /// One draw call: a range of the list's own indices or, with a mesh, of that mesh's.
  struct Batch {
    const tarvo::Material* Material = nullptr;
    const tarvo::Texture* Texture = nullptr;
    const tarvo::Mesh* Mesh = nullptr;
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    Mat4 Transform{1};
    float Alpha = 1;
    Rect Clip{};
    Rect Area{};  ///< The pixels it may touch.
    bool UsesDepth = false;
    bool IsSolid = false;  ///< Writes depth, and so may hide what is drawn later.
  };

  /// Replaces the contents with what the camera sees now. Needs no graphics context.
  void Gather(const Camera& viewer);
  const std::vector<Batch>& Batches() const { return batches; }
  const std::vector<Vertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return batchedIndices; }

  // For `Drawable::Draw`.

  const Camera& GetCamera() const { return *camera; }
  void AddTriangles(const Triangles& triangles);
  void AddMesh(const Mesh& mesh, std::size_t submesh, const Material& material, const Mat4& transform);

  /// A group calls this for each renderer on or below its node, at its turn among the group's triangles. One
  /// that is disabled or has its own sorting is left alone. Renderers with no
  /// triangles of the group between them are sorted among themselves, as in open space.
  void AddInPlace(Renderer& renderer, float groupAlpha = 1);

  /// The pixels of the target that a rectangle in some node's space covers.
  Rect ToPixels(const Rect& rect, const Mat4& toWorld) const;
  /// Limits what this drawable adds from now on to these pixels.
  void SetClip(const std::optional<Rect>& pixels);

 private:
  struct SortKey {
    bool IsBlended = false;
    int Layer = 0;
    int Order = 0;
    int Queue = 0;
    float Distance = 0;  ///< Negated for what is blended.

    auto operator<=>(const SortKey&) const = default;
  };

  struct Item {
    Batch Draw;
    SortKey Key;       ///< That of its group, when it is in one.
    int Run = 0;       ///< Its turn: each piece of a group and each row of renderers in it has the next one.
    SortKey KeyInRun;  ///< Its own.
    int NextInBatch = -1;
  };

  struct Chain {
    int First;
    int Last;
  };

  void Add(Drawable& drawable);
  void Draw(Drawable& drawable);
  bool IsPlacedByGroup(const Drawable& drawable) const;
  SortKey KeyOf(const Drawable& drawable, int queue, Vec3 position) const;
  Rect ToPixels(const Bounds& bounds, const Mat4& toWorld) const;
  bool Push(Batch draw, const Bounds& bounds, const Mat4& toWorld);
  void CopyVertices(const Triangles& triangles);
  void CopyIndices(const Triangles& triangles, std::uint32_t firstVertex);
  void MakeBatches();
  std::optional<std::size_t> FindBatchFor(const Batch& draw) const;
  bool Overlaps(std::size_t batch, const Rect& area) const;

  const Camera* camera = nullptr;
  Mat4 view{1};
  Mat4 viewProjection{1};
  Rect viewport;
  std::vector<const Drawable*> groups;

  // The drawable that is adding now.
  const Drawable* source = nullptr;
  const Drawable* group = nullptr;
  SortKey groupKey;
  int run = 0;
  Rect clip;
  float alpha = 1;

  std::vector<Item> items;
  std::vector<int> order;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Batch> batches;
  std::vector<Chain> chains;  // The items of each batch.
  std::vector<std::uint32_t> batchedIndices;
};

}  // namespace tarvo
