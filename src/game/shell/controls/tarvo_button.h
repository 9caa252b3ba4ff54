#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/ui/controls/button.h"

namespace tarvo {

class Graphic;
class Image;

/// Chooses a button's sound. `Close` also hides something, and `Toggle` swaps two images.
enum class ButtonType { Normal, Icon, Back, Close, Start, Toggle, Buy, FightStart };

/// The game's button: it sounds when it is pressed, and is half transparent while it is not interactable.
class TarvoButton : public Button {
 public:
  TarvoButton();

  void Describe(Fields& fields) override;

  void UpdateToggle(bool isOn);
  void UpdateInteractableVisualState(bool state);
  std::string_view ClickSound() const;
  void PlaySound();
  void OnButtonClicked();

  std::string AudioEventRef;  ///< When set, it replaces the type's sound.
  bool IsToggledOn = true;

 protected:
  /// A subclass that overrides these calls them.
  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  float BaseAlphaOf(const Graphic& graphic) const;

  ButtonType buttonType = ButtonType::Normal;
  Handle<Node> objectToClose;
  Handle<Image> imageOn;
  Handle<Image> imageOff;
  bool lastInteractableState = true;
  std::optional<std::vector<std::pair<Handle<Graphic>, float>>> graphicAlphaValues;
};

}  // namespace tarvo
