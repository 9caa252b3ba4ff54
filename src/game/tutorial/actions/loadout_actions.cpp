/*
 * Carries out the tutorial steps of the character selection and description screens: they open or
 * lock slots and cards, set a loadout, filter or hold the list, and wait for the player. Each run
 * fetches its screen or card anew, through `UIManager` or `TutorialManager`, and casts a screen to
 * the type it needs. If the character selection screen is missing, a step completes without its
 * effect, whereas the description step keeps looking until its screen opens. The waiting steps
 * leave a listener behind when their routine ends; `StopAction` removes it, both when the event
 * comes and when the step is abandoned.
 */
#include "game/tutorial/actions/loadout_actions.h"

#include "base/strings.h"
#include "core/data/tutorial_step_data.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/characters/description/description_screen.h"
#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/characters_screen.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/tutorial_manager.h"

namespace tarvo {
namespace {

// Sizes the array of `Slots` and bounds the indices a script may use: 0 is the main slot, 1 and 2
// are the supports.
constexpr int SLOT_COUNT = 3;

TarvoScreen* CharacterSelect() {
  return UIManager::instance()->GetScreen(ScreenNames::CharacterSelect);
}

/// The open character screen; otherwise null, with the reason logged under `tag`.
CharactersScreen* CharactersScreenOrLog(std::string_view tag) {
  TarvoScreen* screen = CharacterSelect();
  auto* characters = dynamic_cast<CharactersScreen*>(screen);
  // Separates a screen that is not open from one of another type. Casting a null pointer gives
  // null, so the cast above may come before this check.
  if (!screen) LogStepError(tag, "We can't get the Character Select Screen");
  if (screen && !characters) LogStepError(tag, "Error casting the Character Select Screen");
  return characters;
}

/// The main slot, then the two supports; any may be missing.
std::array<LoadoutElementSlot*, SLOT_COUNT> Slots(const CharactersScreen& screen) {
  const LoadoutWidget* widget = screen.GetLoadoutWidget();
  // An array of null pointers, so callers test each slot and need no separate test for the widget.
  if (!widget) return {};
  return {widget->mainCharacterSlot.Get(), widget->supportCharacter1Slot.Get(),
          widget->supportCharacter2Slot.Get()};
}

void SetElementInteractability(const Node& card, bool clickable, bool draggable) {
  // The two parts are looked up separately, so a card that lacks one still has the other set.
  if (auto* element = card.Get<LoadoutElement>()) element->IsClickable = clickable;
  if (auto* drag = card.Get<DragHandler>()) drag->DragEnabled = draggable;
}

}  // namespace

Routine ActivateLoadoutSlotsTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  const auto slotsData = ReadStepValue<std::vector<tarvocore::ActivateLoadoutSlotsData>>(
      value, "ActivateLoadoutSlotsTutorialAction");
  // Cast directly instead of through `CharactersScreenOrLog`, so a closed screen makes this step
  // complete without a log entry.
  const auto* screen = dynamic_cast<CharactersScreen*>(CharacterSelect());
  if (slotsData && screen) {
    const auto slots = Slots(*screen);
    // Bounded by both lengths: a list of two entries leaves the third slot as it is, and a fourth
    // entry is ignored.
    for (int index = 0; index < SLOT_COUNT && index < std::ssize(*slotsData); ++index) {
      // The index still moves on past a missing slot, so later entries keep matching their own
      // slots.
      if (!slots[index]) continue;
      slots[index]->AllowDraggingIn = (*slotsData)[index].EnableSlot;
      slots[index]->IsClickable = (*slotsData)[index].IsLoadoutClickable;
    }
  }
  co_return onStepCompleted();
}

Routine WaitForLoadoutSlotDropTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "WaitForLoadoutSlotDropTutorialAction";
  // Drops the subscription of an earlier run first. Otherwise, an action that waited for slot 0
  // and now waits for slot 2 would still complete on a drop into slot 0.
  StopAction();
  const std::optional<int> index = ParseInt(value);
  // Valid numbers are 0 to 2. For "3" or a word the step logs and completes, since no drop could
  // ever end the wait.
  if (!index || *index < 0 || *index >= SLOT_COUNT) {
    LogStepError(TAG, value + " is not the number of a slot");
    co_return onStepCompleted();
  }
  // Kept in a member because `StopAction` needs the screen to find the slots again.
  characterScreen = CharactersScreenOrLog(TAG);
  LoadoutElementSlot* slot = characterScreen ? Slots(*characterScreen)[*index] : nullptr;
  if (!slot) co_return onStepCompleted();
  slot->onElementConfigured.Subscribe(this, [this, onStepCompleted] {
    StopAction();
    onStepCompleted();
  });
}

void WaitForLoadoutSlotDropTutorialAction::StopAction() {
  if (!characterScreen) return;
  // The awaited index is not stored, so the listener is removed from every slot that exists.
  for (LoadoutElementSlot* slot : Slots(*characterScreen)) {
    if (slot) slot->onElementConfigured.Unsubscribe(this);
  }
}

Routine SetActiveLoadoutTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "SetActiveLoadoutTutorialAction";
  const auto loadout = ReadStepValue<tarvocore::PlayerLoadout>(value, TAG);
  // The screen is looked up only if the loadout parsed and the player's data exists; without
  // either, the step completes at once.
  CharactersScreen* screen = loadout && PlayFabUserData::instance() ? CharactersScreenOrLog(TAG) : nullptr;
  if (!screen) co_return onStepCompleted();
  // The callback goes to the screen, so this routine must not call it as well.
  screen->UpdateLoadout(&*loadout, onStepCompleted);
}

void LoadoutElementInteractabilityTutorialAction::ElementData::Describe(Fields& fields) {
  fields.Required("ID", ID);
  fields.Optional("Draggable", Draggable);
  fields.Optional("Clickable", Clickable);
}

Routine LoadoutElementInteractabilityTutorialAction::ExecuteAction(std::string value,
                                                                   Callback onStepCompleted) {
  const auto elements =
      ReadStepValue<std::vector<ElementData>>(value, "LoadoutElementInteractabilityTutorialAction");
  // Entries apply in the order of the list, and later ones win. An `ALL_KEY` entry that disables
  // everything, followed by one that enables a single card, leaves just that card usable; in the
  // reverse order the exception would be overwritten.
  for (const ElementData& element : elements.value_or(std::vector<ElementData>())) {
    if (element.ID != ALL_KEY) {
      if (const auto* identifier = TutorialManager::instance()->GetIdentifier(element.ID)) {
        SetElementInteractability(identifier->GetNode(), element.Clickable, element.Draggable);
      }
      continue;
    }
    const auto* screen = dynamic_cast<CharactersScreen*>(CharacterSelect());
    const AdvancedScrollRect* list = screen ? screen->CharactersScrollContainer() : nullptr;
    // Skips only this entry: without the list there are no cards to go through, but entries with a
    // key of their own are still applied.
    if (!list) continue;
    for (const Node* card : list->Content().GetNode().Children()) {
      SetElementInteractability(*card, element.Clickable, element.Draggable);
    }
  }
  co_return onStepCompleted();
}

Routine WaitForCharactedDescriptionReadyTutorialAction::ExecuteAction(std::string, Callback onStepCompleted) {
  StopAction();
  // Forgets the screen of an earlier run, so that a `StopAction` during the wait below does not
  // work on it.
  descScreen = nullptr;
  // Looked for at the end of each frame, this one's too.
  TarvoScreen* screen = nullptr;
  // Waits for at least one frame's end, even if the screen is already open, and then looks once a
  // frame for as long as it takes.
  do {
    co_await EndOfFrame();
    screen = UIManager::instance()->GetScreen(ScreenNames::CharacterDescription);
  } while (!screen);
  descScreen = dynamic_cast<DescriptionScreen*>(screen);
  // A screen is open under that name but has another type, so the awaited event cannot be
  // subscribed to and the step completes.
  if (!descScreen) {
    LogStepError("WaitForCharactedDescriptionReadyTutorialAction",
                 "Can't cast the screen to DescriptionScreen");
    co_return onStepCompleted();
  }
  descScreen->OnCharacterDescriptionReady.Subscribe(this, [this, onStepCompleted] {
    StopAction();
    onStepCompleted();
  });
}

void WaitForCharactedDescriptionReadyTutorialAction::StopAction() {
  if (descScreen) descScreen->OnCharacterDescriptionReady.Unsubscribe(this);
}

Routine FilterCharactersTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "FilterCharactersTutorialAction";
  CharactersScreen* screen = CharactersScreenOrLog(TAG);
  // The value is read only when there is a screen to filter; `ids` stays empty in both cases of
  // failure.
  const auto ids = screen ? ReadStepValue<std::vector<std::string>>(value, TAG) : std::nullopt;
  if (ids) {
    // On the screen, not on the shared runner: the filter works on the screen's cards, and must end with it.
    const RoutineHandle filter =
        screen->StartRoutine(screen->FilterCharacters(*ids, CharacterFilterTypes::CHARACTER_LIST));
    // Holds the step until the filter has stopped, so the next step does not start in the middle
    // of it. Capturing `filter` by reference works because it lives in this suspended routine.
    co_await Until([&filter] { return !filter.IsRunning(); });
  }
  onStepCompleted();
}

Routine AllowCharacterScreenScrollMovementTutorialAction::ExecuteAction(std::string value,
                                                                        Callback onStepCompleted) {
  // Three outcomes: true and false are passed to the screen, and any other text is logged and
  // leaves the scrolling as it was, with no default assumed.
  const std::optional<bool> allows = ParseBool(value);
  if (!allows) {
    LogStepError("AllowCharacterScreenScrollMovementTutorialAction",
                 "\"" + value + "\" is neither true nor false");
  }
  auto* screen = dynamic_cast<CharactersScreen*>(CharacterSelect());
  if (allows && screen) screen->AllowScrollableAreaMovement(*allows);
  co_return onStepCompleted();
}

Routine WaitForLoadoutElementClickTutorialAction::ExecuteAction(std::string value, Callback onStepCompleted) {
  constexpr std::string_view TAG = "WaitForLoadoutElementClickTutorialAction";
  // Must come before the member is overwritten: afterwards the card of an earlier run could no
  // longer be reached to clear its listener.
  StopAction();
  const auto* identifier = TutorialManager::instance()->GetIdentifier(value);
  loadoutElement = identifier ? identifier->Get<LoadoutElement>() : nullptr;
  // Covers both an unknown key and an object that is no card. Completing here keeps the tutorial
  // from waiting for a click that cannot come.
  if (!loadoutElement) {
    LogStepError(TAG, value + " is no character card");
    co_return onStepCompleted();
  }
  // Assigned, not subscribed: the card holds one such listener, and setting it replaces the one
  // before.
  loadoutElement->tutorialOnClickListener =
      WhileAlive(this, [onStepCompleted](WaitForLoadoutElementClickTutorialAction* action) {
        action->StopAction();
        onStepCompleted();
      });
}

void WaitForLoadoutElementClickTutorialAction::StopAction() {
  // Clears the card's listener before letting go of the card; with no card held, a repeated call
  // changes nothing.
  if (loadoutElement) loadoutElement->tutorialOnClickListener = nullptr;
  loadoutElement = nullptr;
}

}  // namespace tarvo
