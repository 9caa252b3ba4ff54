#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class UIGachaDescriptionComponent;

/// What a boat of the prize wheel may hold, one description for each rarity of "Common", "Rare", "Epic"
/// and "Legendary", from the wheel of this visit. It takes no options.
class FortuneWheelBoatInfoScreen : public TarvoScreen {
 public:
  static constexpr std::array<const char*, 4> RARITIES = {"Common", "Rare", "Epic", "Legendary"};

  void Describe(Fields& fields) override;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  std::vector<Handle<UIGachaDescriptionComponent>> GachaDescriptions;
};

}  // namespace tarvo
