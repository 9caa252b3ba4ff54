#pragma once

#include <memory>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Button;
class Image;
class Sprite;

/// Swaps the image on its node between its normal look and a selected one.
class ButtonToggler : public Component {
 public:
  void Describe(Fields& fields) override;

  bool IsSelected() const { return isSelected; }
  void SetIsSelected(bool value);
  /// Shows that state's look without changing `IsSelected`.
  void SetSelected(bool state);
  Image* GetImage() const;
  Button* GetButton() const;

 private:
  struct Look {
    std::shared_ptr<Sprite> Picture;
    Color Tint;
  };

  std::shared_ptr<Sprite> spriteOnSelect;
  Color colorOnSelect = Color::Clear();
  std::optional<Look> normal;  // Taken before the first change.
  bool isSelected = false;
};

}  // namespace tarvo
