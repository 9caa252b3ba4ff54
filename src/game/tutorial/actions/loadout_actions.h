// The tutorial steps that drive the character collection and loadout editor while the player learns to
// build a team. What they switch on or off stays so until a later step changes it or the screen is rebuilt.
#pragma once

#include "engine/scene/handle.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {

class CharactersScreen;
class DescriptionScreen;
class Fields;
class LoadoutElement;

/// Whether each slot takes a dropped card and describes its character when tapped, from a JSON list for the
/// main slot and the two supports.
class ActivateLoadoutSlotsTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when a character has been put into the slot that the value numbers: 0 the main, 1 and 2 the
/// supports.
class WaitForLoadoutSlotDropTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<CharactersScreen> characterScreen;
};

/// Saves a `PlayerLoadout` as the player's team and puts it into the slots.
class SetActiveLoadoutTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Whether cards may be tapped and dragged, for each card of a JSON list of `ElementData`; "all" names every
/// card, and a later entry overrides an earlier one.
class LoadoutElementInteractabilityTutorialAction : public TutorialAction {
 public:
  static constexpr std::string_view ALL_KEY = "all";

  /// A flag that the step leaves out is off.
  struct ElementData {
    std::string ID;
    bool Draggable = false;
    bool Clickable = false;

    void Describe(Fields& fields);
  };

  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the description screen has been rebuilt after a level-up.
class WaitForCharactedDescriptionReadyTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<DescriptionScreen> descScreen;
};

/// Shows only the cards of a JSON list of character ids, and completes once the list has settled.
class FilterCharactersTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// "true" lets the card list scroll, "false" holds it.
class AllowCharacterScreenScrollMovementTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
};

/// Completes when the keyed card is tapped.
class WaitForLoadoutElementClickTutorialAction : public TutorialAction {
 public:
  Routine ExecuteAction(std::string value, Callback onStepCompleted) override;
  void StopAction() override;

 private:
  Handle<LoadoutElement> loadoutElement;
};

}  // namespace tarvo
