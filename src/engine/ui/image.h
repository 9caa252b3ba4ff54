#pragma once

#include "engine/ui/graphic.h"

namespace tarvo {

class Sprite;

enum class ImageType {
  Simple,  ///< The whole sprite is stretched.
  Sliced,  ///< The sprite's borders keep their size; one without borders is drawn as `Simple`.
  Filled,  ///< Only `FillAmount` of it shows.
};

/// `Radial` sweeps clockwise from the top.
enum class ImageFill { Horizontal, Vertical, Radial };

/// What happens when the rectangle has another shape than the sprite.
enum class ImageFit { Stretch, Contain, Cover };

/// Shows a sprite in its node's rectangle, and nothing while it has none.
class Image : public Graphic {
 public:
  void Describe(Fields& fields) override;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
  void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
  void SetType(ImageType value) { type = value; }
  void SetFit(ImageFit value) { fit = value; }
  void SetFillMethod(ImageFill value) { fillMethod = value; }
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value) { fillAmount = Clamp01(value); }
  /// Gives the rectangle the size that the sprite was drawn at.
  void SetNativeSize();

  /// The quads that it draws, in the node's space.
  std::vector<Vertex> BuildQuads() const;
  bool IsEmpty() const override { return !sprite; }
  void Draw(DrawList& list, const DrawState& state) override;

 private:
  /// A part of the node's rectangle and the part of the texture that it shows.
  struct Patch {
    Rect Area;
    Rect Uv;

    Patch CutTo(const Rect& part) const;
    Vertex At(Vec2 point) const;
  };

  Patch Fitted() const;
  Rect FilledPart(Rect area) const;
  void AddSlices(std::vector<Vertex>& quads, const Patch& patch) const;
  void AddSweep(std::vector<Vertex>& quads, const Patch& patch) const;
  void AddRounded(std::vector<Vertex>& quads, const Patch& patch) const;

  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Sliced;
  ImageFit fit = ImageFit::Stretch;
  ImageFill fillMethod = ImageFill::Horizontal;
  float fillAmount = 1;
  bool fillReversed = false;  // From the right, from the top, or anticlockwise.
  float cornerRadius = 0;
};

}  // namespace tarvo
