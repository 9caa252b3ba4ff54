#pragma once

#include "engine/ui/graphic.h"

namespace tarvo {

/// Shows a texture, such as a camera's picture or a download, and nothing while it has none.
class RawImage : public Graphic {
 public:
  void Describe(Fields& fields) override;

  const std::shared_ptr<Texture>& GetTexture() const { return texture; }
  void SetTexture(std::shared_ptr<Texture> value) { texture = std::move(value); }
  Rect UvRect() const { return uvRect; }
  void SetUvRect(const Rect& value) { uvRect = value; }

  bool IsEmpty() const override { return !texture; }
  void Draw(DrawList& list, const DrawState& state) override;

 private:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace tarvo
