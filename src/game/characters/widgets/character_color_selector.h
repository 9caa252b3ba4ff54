#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class TarvoButton;

/// One swatch of a character's colour picker.
class CharacterColorSelector : public Component {
 public:
  void Describe(Fields& fields) override;

  /// A text that is no colour shows white.
  void SetColor(std::string_view hexColor, int index);
  bool IsSelected() const { return isSelected; }
  void SetSelected(bool value);
  bool IsLocked() const { return isLocked; }
  void SetLocked(bool value);
  /// The lock goes when its animation ends.
  void UnlockWithAnimation();
  TarvoButton* Button() const { return button; }

  int ColorIndex = 0;

 private:
  void OnCreate() override;
  void FinishUnlock(int /*stateHash*/, int /*tagHash*/) { SetLocked(false); }

  Handle<Image> selectedOverlay;
  Handle<Image> lockOverlay;
  Handle<TarvoButton> button;
  bool isSelected = false;
  bool isLocked = false;
};

}  // namespace tarvo
