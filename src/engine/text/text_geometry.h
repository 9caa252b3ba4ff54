#pragma once

#include <memory>
#include <vector>

#include "engine/render/geometry.h"

namespace tarvo {

class DrawList;
class Font;
class Material;
class Texture;
struct TextLayout;

/// The quads of a laid-out text in drawing order: shadows, outlines, faces, inline pictures. Outlines are a
/// pass of their own so that one letter's never covers its neighbour's face.
class TextGeometry {
 public:
  TextGeometry() = default;
  /// `face` colours the letters that no tag colours; its alpha is left to `Draw`.
  TextGeometry(const TextLayout& layout, const Font& font, Color face);

  /// With no material it is drawn with the usual one.
  void Draw(DrawList& list, const Mat4& toWorld, Color tint, const Material* material) const;

 private:
  struct Run {
    std::shared_ptr<Texture> Picture;
    std::shared_ptr<Material> UsualMaterial;
    bool IsLetters;
    std::vector<Vertex> Quads{};
  };

  struct Pass {
    float Swell = 0;  ///< In ems.
    float Drop = 0;
    bool IsInk = false;
  };

  void AddLetters(const TextLayout& layout, const Font& font, Color face, const Pass& pass);
  void AddPictures(const TextLayout& layout, const Font& font);
  std::vector<Vertex>& QuadsFor(const std::shared_ptr<Texture>& picture, bool isLetters);

  std::vector<Run> runs;
};

}  // namespace tarvo
