#pragma once

#include <memory>

namespace tarvo {

class CharacterDefinition;

/// A screen that shows one character on a stage of its own, outside a battle, as the team's description
/// does. A model there has no battle controller, so the effects of its animations ask the screen which
/// character it is.
class CharacterShowcase {
 public:
  virtual ~CharacterShowcase() = default;

  /// Absent before the character's battle definition has loaded, and after the screen has closed.
  virtual const std::shared_ptr<CharacterDefinition>& ConfiguredCharacterDef() const = 0;
};

}  // namespace tarvo
