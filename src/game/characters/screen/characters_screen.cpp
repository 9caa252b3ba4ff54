/*
 * Runs the character collection screen from load to exit, and registers it together with a bare
 * local variant. Init prepares the shared loadout widget, fills the scroll list with one card for
 * each eligible character, puts the saved team's cards into the slots, and subscribes to slot,
 * scroll and language events only after those loads have ended. The counters charactersLoading and
 * slotsLoading join the asynchronous callbacks to Init, which waits for both to reach zero.
 * Leaving goes through Leave, which locks the screen, waits for models still loading, then saves
 * the team and exits or opens the shop. exitCalled and saveLoadoutcalled keep an exit or a save
 * from being started twice.
 */
#include "game/characters/screen/characters_screen.h"

#include "base/log.h"
#include "core/data/character_database.h"
#include "engine/anim/animator.h"
#include "engine/scene/template.h"
#include "engine/text/label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/battle/widgets/status_hud.h"
#include "game/characters/loadout/loadout_skill_preview.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/characters/loadout/support_slot_info_element.h"
#include "game/characters/loadout_element.h"
#include "game/characters/team_shop.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/coroutine_runner.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"

namespace tarvo {
namespace {

using tarvocore::PlayerLoadout;

const RegisterComponent<CharactersScreen> REGISTRATION("CharactersScreen");
const RegisterComponent<CharacterScreenLocal> LOCAL_REGISTRATION("CharacterScreenLocal");

constexpr std::string_view ITEM_PLACE_SOUND = "event:/UI/UI_Item_Place";
constexpr std::string_view BLUE_FIRE_SOUND = "event:/UI/UI_VFX_BlueFire";

/// Which unreleased characters show as coming soon.
struct ComingSoonConfig {
  // When true, IconsToShow is not consulted. When false with an empty list, unreleased characters
  // get no card.
  bool ShowAll = false;
  std::vector<std::string> IconsToShow;

  void Describe(Fields& fields) {
    fields.Optional("ShowAll", ShowAll);
    fields.Optional("IconsToShow", IconsToShow);
  }
};

bool IsRunningTutorial() {
  const auto tutorial = TutorialState::instance();
  return tutorial && tutorial->IsRunningTutorial();
}

// Without a tutorial state the main tutorial counts as completed, so callers that restrict the
// player until then restrict nothing.
bool HasCompletedMainTutorial() {
  const auto tutorial = TutorialState::instance();
  return !tutorial || tutorial->HasCompletedMainTutorial();
}

}  // namespace

void SortingDefinition::Describe(Fields& fields) {
  fields.Required("SortType", SortType);
  fields.Optional("LocString", LocString);
  fields.Optional("SortList", SortList);
}

// lastCharacterId and lastAffinityBonusCount are left out because they are runtime state, not
// template data.
void AffinityWidget::Describe(Fields& fields) {
  fields.Required("affinityImage", affinityImage);
  fields.Optional("affinityBonusMsgAnimator", affinityBonusMsgAnimator);
  fields.Required("affinityBonusContainer", affinityBonusContainer);
  fields.Required("affinityBonusLevelText", affinityBonusLevelText);
  fields.Required("affinitySkillFrame", affinitySkillFrame);
}

// Only the widget prefab and the scroll container are required here. The other handles may be
// empty, so code that uses them has to test them first, as the methods below do. The Handler
// entries bind a name to a method, so a renamed method keeps working as long as its string stays
// the same.
void CharactersScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("loadoutWidgetPrefab", loadoutWidgetPrefab);
  fields.Required("charactersScrollContainer", charactersScrollContainer);
  fields.Optional("charactersScrollArea", charactersScrollArea);
  fields.Optional("charactersNoScrollSize", charactersNoScrollSize);
  fields.Optional("charactersScrollingSize", charactersScrollingSize);
  fields.Optional("skillInfoCanavsGroup", skillInfoCanavsGroup);
  fields.Optional("skillInfoNoScrollAlpha", skillInfoNoScrollAlpha);
  fields.Optional("skillInfoScrollingAlpha", skillInfoScrollingAlpha);
  fields.Optional("charactersScrollResizeTime", charactersScrollResizeTime);
  fields.Optional("charactersScrollNoScrollDelay", charactersScrollNoScrollDelay);
  fields.Optional("comingSoonPopup", comingSoonPopup);
  fields.Optional("support1InfoElements", support1InfoElements);
  fields.Optional("support2InfoElements", support2InfoElements);
  fields.Optional("SkillPreviews", SkillPreviews);
  fields.Optional("SortLabel", SortLabel);
  fields.Optional("SortingsAvailable", SortingsAvailable);
  fields.Optional("affinityWidgets", affinityWidgets);
  fields.Optional("affinityBonusEffectParent", affinityBonusEffectParent);
  fields.Optional("storeButton", storeButton);
  fields.Handler("StartExit", &CharactersScreen::StartExit);
  fields.Handler("OnStoreButton", &CharactersScreen::OnStoreButton);
  fields.Handler("OnSortButton", &CharactersScreen::OnSortButton);
  fields.Handler("Exposed_ShowAffinityBonusMessage", &CharactersScreen::Exposed_ShowAffinityBonusMessage);
}

// The order main, first support, second support is a contract: ClearSlotsOutsideLoadout and
// UpdateLoadout pair these slots by index with a list of ids in the same order. It reads through
// loadoutWidget, so it must not be called before Init has set the widget or once the widget is
// gone.
std::vector<LoadoutElementSlot*> CharactersScreen::Slots() const {
  return {loadoutWidget->mainCharacterSlot.Get(), loadoutWidget->supportCharacter1Slot.Get(),
          loadoutWidget->supportCharacter2Slot.Get()};
}

// The order of the steps matters: slots are cleaned before cards are placed in them, cards and
// slots finish loading before the sort, and change events are connected last.
Routine CharactersScreen::Init(ScreenOptions options) {
  // As on the other menus, the arena is loaded behind a backdrop of the screen's own, which its figures stand
  // before.
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);

  scrollLerp = 0;
  // An existing widget is reused, and the prefab is instantiated only when there is none. It may
  // therefore arrive with slots filled earlier, which is why they are compared with the saved team
  // below.
  loadoutWidget = LoadoutWidget::Instance();
  if (!loadoutWidget) loadoutWidget = &LoadoutWidget::CreateFromPrefab(*loadoutWidgetPrefab);
  loadoutWidget->Initialize(this, /*interactable=*/true);
  ClearSlotsOutsideLoadout();
  loadoutWidget->SetSlotsMode(LoadoutElementSlot::InteractionMode::Assignment);
  loadoutWidget->SetSlotsShowOwnLoadout(true);
  // The two callbacks are stored in the widget, which can outlive this screen, so they hold a
  // handle and answer false once the screen is gone. Unload also resets them.
  const Handle<CharactersScreen> self(this);
  loadoutWidget->canOpenDescription = [self] {
    return self && !self->exitCalled && !DragHandler::ActiveItem() &&
           !self->charactersScrollContainer->isMoving();
  };
  loadoutWidget->canDropIn = [self] { return self && !self->exitCalled; };
  loadoutWidget->onDescriptionClosed.Subscribe(this, &CharactersScreen::OnDescriptionClosed);
  // There is nowhere to go while the shop is not part of the game.
  if (storeButton) storeButton->SetActive(Templates::Find(ScreenTemplatePath(ScreenNames::Shop)) != nullptr);

  // Options that are not strings are skipped. An empty list means no restriction, so the player's
  // whole collection is considered.
  std::vector<std::string> requested;
  for (int i = 0; i < options.Count(); ++i) {
    if (const auto* id = options.Find<std::string>(i)) requested.push_back(*id);
  }
  if (comingSoonPopup) comingSoonPopup->SetActive(false);

  co_await Until([&] { return loadoutWidget->initialized(); });
  co_await FillCards(std::move(requested));

  // Cards must be waited for before slots. Slot loads are started from the card callbacks, so
  // slotsLoading can still be zero while cards are outstanding and would end the second wait too
  // early.
  co_await Until([&] { return charactersLoading < 1; });
  co_await Until([&] { return slotsLoading < 1; });
  ApplySupportSlotLocks();
  co_await NextFrame();

  // During the main tutorial the second sorting is used, if there is one. With a single entry in
  // SortingsAvailable the condition fails and index 0 is taken.
  const bool inTutorial = !HasCompletedMainTutorial() && IsRunningTutorial();
  co_await SortBySortingDefinitionIndexCoroutine(inTutorial && SortingsAvailable.size() > 1 ? 1 : 0);

  for (const auto& card : loadoutElements) {
    if (card && card->GetDragHandler()) card->GetDragHandler()->InitHandler(/*force=*/true);
  }
  // The slots were filled before onElementChanged is subscribed, so their affinity is brought up
  // to date by hand. Subscribing earlier would run OnSlotChanged, with its placement sounds, for
  // the saved team as it loads.
  for (LoadoutElementSlot* slot : Slots())
    UpdateSlotAffinity(slot);
  for (LoadoutElementSlot* slot : Slots())
    slot->onElementChanged.Subscribe(this, &CharactersScreen::OnSlotChanged);
  charactersScrollContainer->onChangedIndex.Subscribe(this, &CharactersScreen::OnChangedIndex);
  charactersScrollContainer->UpdateCarouselPositions();
  charactersScrollContainer->UpdateAnchoredPositionByIndex(0, /*triggerEvent=*/true);
  // If the update above has already selected this card, OnChangedIndex sees the same card and
  // returns without doing anything.
  OnChangedIndex(charactersScrollContainer->CurrentElement());
  if (SkillPreviews) {
    SkillPreviews->Init();
    SkillPreviews->SetActiveState(true);
  }
  exitCalled = false;
  Localization::OnChanged().Subscribe(this, &CharactersScreen::OnLanguageChanged);
  // Shows the saved main character at first; from here on OnSlotChanged keeps the icon in step
  // with the main slot.
  if (auto* status = UIManager::instance()->StatusHudInstance()) {
    if (const auto* loadout = PlayFabUserData::instance()->ActiveLoadout())
      status->LoadIcon(loadout->MainCharacterID);
  }
  co_await AudioManager::instance()->LoadMusic("event:/Music/MUS_MainMenu", "menuscene_extra", /*play=*/true);
}

// Ends as soon as the card loads have been requested and waits for none of them. The results come
// in through OnCardConfigured, and charactersLoading tells the caller when they are complete.
Routine CharactersScreen::FillCards(std::vector<std::string> requested) {
  loadoutElements.clear();
  activeElements.clear();
  comingSoonCards.clear();
  charactersScrollContainer->CleanContentElements();
  const auto& player = *PlayFabUserData::instance();
  // The full count is set before the loop, and each skipped character and each reported card takes
  // one off. Counting up inside the loop instead could reach zero early if a card answered at
  // once. With 10 characters and 3 skipped, 7 answers are still awaited after the loop.
  charactersLoading = static_cast<int>(player.Characters.size());
  slotsLoading = 0;
  const auto comingSoon = PlayFabManager::instance()->GetTitleData<ComingSoonConfig>("ComingSoonConfig");

  for (const auto& [id, character] : player.Characters) {
    const auto* definition = GameData::CharacterDB().GetCharacter(character.CharacterDatabaseID);
    // A character without a database entry gets no card, and neither does one outside a non-empty
    // request.
    if (!definition || (!requested.empty() && std::ranges::count(requested, definition->ID) == 0)) {
      --charactersLoading;
      continue;
    }
    const bool isComingSoon = !definition->Released;
    // If there is no config at all, unreleased characters are shown. If there is one, it hides
    // those it doesn't list unless ShowAll is set: with IconsToShow holding only "a", an
    // unreleased "b" is skipped and "a" gets a card.
    if (isComingSoon && comingSoon && !comingSoon->ShowAll &&
        std::ranges::count(comingSoon->IconsToShow, definition->ID) == 0) {
      --charactersLoading;
      continue;
    }
    Node& element = charactersScrollContainer->GetNewElement();
    element.SetActive(true);
    auto* card = element.Get<LoadoutElement>();
    // The answer may come after the screen or the card has been destroyed, so the callback holds
    // handles to both rather than pointers.
    const Handle<CharactersScreen> self(this);
    const Handle<LoadoutElement> handle(card);
    const auto reported = [self, handle, isComingSoon](bool succeeded) {
      if (self) self->OnCardConfigured(handle, isComingSoon, succeeded);
    };
    isComingSoon ? card->ConfigureAsComingSoon(definition->ID, reported)
                 : card->Configure(character, reported);
  }
  co_return;
}

void CharactersScreen::OnCardConfigured(Handle<LoadoutElement> card, bool isComingSoon, bool succeeded) {
  // Comes before the early returns so that a destroyed or failed card is counted too; otherwise
  // Init would wait forever.
  --charactersLoading;
  if (!card) return;
  if (!succeeded) {
    card->GetNode().Destroy();
    return;
  }
  card->GetNode().SetParent(&charactersScrollContainer->Content().GetNode(), Keep::Local);
  card->GetNode().SetLocalPosition(Vec3(0));
  card->onElementClick.Subscribe(this, &CharactersScreen::OnElementClick);
  // Coming-soon cards stay out of loadoutElements and activeElements, so they are never placed in
  // a slot from here, nor found by UpdateLoadout or selected by OnChangedIndex.
  if (isComingSoon) {
    comingSoonCards.push_back(card);
    return;
  }
  PlaceInLoadoutSlot(*card);
  if (IsRunningTutorial()) {
    // The identifier is the item id plus the suffix, so item "abc" registers as
    // "abc_loadout_element".
    card->GetNode().GetOrAdd<TutorialIdentifier>().RegisterAs(
        card->LoadedContent().itemId + std::string(LOADOUT_ELEMENT_TUTORIAL_ID_SUFFIX));
  }
  loadoutElements.push_back(card);
  activeElements.push_back(card);
}

// Starts loading the card into the slot that the active loadout gives it, if any. The load is
// counted in slotsLoading until the slot reports that it is configured.
void CharactersScreen::PlaceInLoadoutSlot(LoadoutElement& card) {
  const PlayerLoadout* loadout = PlayFabUserData::instance()->ActiveLoadout();
  if (!loadout || !card.GetDragHandler()) return;
  const std::string& id = card.LoadedContent().itemId;
  LoadoutElementSlot* slot = nullptr;
  if (loadout->MainCharacterID == id) slot = loadoutWidget->mainCharacterSlot.Get();
  if (loadout->GetSupportCharacterID(0) == id) slot = loadoutWidget->supportCharacter1Slot.Get();
  if (loadout->GetSupportCharacterID(1) == id) slot = loadoutWidget->supportCharacter2Slot.Get();
  if (!slot) return;
  // Counted and subscribed before SetItem, so that a slot which reports during that call is still
  // matched by its count.
  ++slotsLoading;
  // The callback needs its own subscription id to remove itself, but the id exists only once
  // Subscribe has returned. Both sides share this pointer, which is filled in afterwards.
  const auto subscription = std::make_shared<SubscriptionId>();
  const Handle<CharactersScreen> self(this);
  const Handle<LoadoutElementSlot> target(slot);
  *subscription = slot->onElementConfigured.Subscribe(this, [self, target, subscription] {
    if (self) --self->slotsLoading;
    if (target) target->onElementConfigured.Unsubscribe(*subscription);
  });
  // A refused item gets no load to wait for, so the subscription and the count are both taken
  // back. Leaving the count would block Init.
  if (!slot->SetItem(*card.GetDragHandler())) {
    slot->onElementConfigured.Unsubscribe(*subscription);
    --slotsLoading;
  }
}

void CharactersScreen::ClearSlotsOutsideLoadout() {
  // Another host, or a save that was never answered, may have left a model that is not the saved team's, and
  // the slots are saved as they stand.
  const PlayerLoadout* loadout = PlayFabUserData::instance()->ActiveLoadout();
  // Same order as Slots(). With no active loadout the three ids are empty, so any slot that holds
  // a character is cleared.
  const std::string team[] = {loadout ? loadout->MainCharacterID : "",
                              loadout ? loadout->GetSupportCharacterID(0) : "",
                              loadout ? loadout->GetSupportCharacterID(1) : ""};
  const auto slots = Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    // An empty slot reads as "", which matches an empty team id, so a slot that is rightly empty
    // is left alone.
    if (slots[i]->LoadedCharacterId().value_or("") == team[i]) continue;
    slots[i]->ClearLoadedCharacter();
    slots[i]->UnloadModel();
  }
}

// A locked support slot neither accepts a dragged card nor reacts to a tap; both flags follow the
// same unlock state.
void CharactersScreen::ApplySupportSlotLocks() {
  const auto& player = *PlayFabUserData::instance();
  LoadoutElementSlot& support1 = *loadoutWidget->supportCharacter1Slot;
  LoadoutElementSlot& support2 = *loadoutWidget->supportCharacter2Slot;
  support1.AllowDraggingIn = support1.IsClickable = player.IsSupportSlot1Unlocked();
  support2.AllowDraggingIn = support2.IsClickable = player.IsSupportSlot2Unlocked();
  for (LoadoutElementSlot* slot : {&support1, &support2})
    slot->SetMode(slot->Mode());
  if (support1InfoElements) support1InfoElements->UpdateSlotInfoState();
  if (support2InfoElements) support2InfoElements->UpdateSlotInfoState();
}

void CharactersScreen::OnLanguageChanged() {
  if (SortLabel && CurrentSortingIndex < std::ssize(SortingsAvailable)) {
    SortLabel->SetText(UIManager::TranslateTerm(SortingsAvailable[CurrentSortingIndex].LocString));
  }
  EvaluateAffinityBonus();
  // The main slot's refresh renames all five preview cards.
  if (SkillPreviews && SkillPreviews->GetNode().IsActiveSelf())
    SkillPreviews->RefreshSlot(*loadoutWidget->mainCharacterSlot);
}

// Keeps at most one card selected, following the scroll position. An index outside activeElements
// clears the selection: with 4 active cards, 0 to 3 select and 4 or -1 deselect.
void CharactersScreen::OnChangedIndex(int index) {
  if (index >= 0 && index < std::ssize(activeElements)) {
    LoadoutElement* card = activeElements[index].Get();
    if (card == selectedElement.Get()) return;
    if (selectedElement) selectedElement->Deselect();
    if (card) card->Select();
    selectedElement = card;
  } else {
    if (selectedElement) selectedElement->Deselect();
    selectedElement = nullptr;
  }
}

// A tap on a card that is not selected only scrolls to it. The selection itself changes through
// OnChangedIndex, and it is the comparison with selectedElement that lets a later tap open the
// description.
void CharactersScreen::OnElementClick(LoadoutElement& card) {
  if (charactersScrollContainer->isMoving()) return;
  if (&card == selectedElement.Get()) return OpenDescription(&card);
  charactersScrollContainer->FixScrollPosition(card.GetNode());
}

void CharactersScreen::OpenDescription(LoadoutElement* card) {
  if (exitCalled || DragHandler::ActiveItem() || !card || loadoutWidget->LoadingModels()) return;
  // Locked characters can be described only after the main tutorial.
  if (card->IsCharacterLocked() && !HasCompletedMainTutorial()) return;
  AudioManager::instance()->PlayOneShot(ResourceConstants::AUDIO_BUTTONPRESS_GENERIC);
  loadoutWidget->ShowDescription(card);
}

void CharactersScreen::OnDescriptionClosed(const std::optional<std::string>& characterId) {
  // A close that names no character leaves the previews and the order as they are.
  if (!characterId || characterId->empty()) return;
  if (SkillPreviews) SkillPreviews->RefreshSlot(*loadoutWidget->mainCharacterSlot);
  StartRoutine(SortBySortingDefinitionIndexCoroutine(CurrentSortingIndex));
}

void CharactersScreen::OnSlotChanged(DropSlot& changed) {
  // The cast relies on this handler being subscribed only to the widget's three LoadoutElementSlot
  // objects.
  auto& slot = static_cast<LoadoutElementSlot&>(changed);
  AudioManager::instance()->PlayOneShot(ITEM_PLACE_SOUND);
  AudioManager::instance()->PlayOneShot(BLUE_FIRE_SOUND);
  if (loadoutWidget->IsMainSlot(&slot)) {
    if (auto* status = UIManager::instance()->StatusHudInstance())
      status->LoadIcon(slot.LoadedCharacterId().value_or(""));
  }
  // The character's voice is played only for the card being dragged by the player. Slots changed
  // in another way, such as by UpdateLoadout with no drag under way, get the placement sounds
  // alone.
  if (DragHandler::ActiveItem() && slot.CurrentObject() == DragHandler::ActiveItem()) {
    CoroutineRunner::RunCoroutine(PlaySelectSound(loadoutWidget));
  }
  UpdateSlotAffinity(&slot);
  if (loadoutWidget->IsSupport1Slot(&slot) && support1InfoElements)
    support1InfoElements->UpdateSlotInfoState();
  if (loadoutWidget->IsSupport2Slot(&slot) && support2InfoElements)
    support2InfoElements->UpdateSlotInfoState();
}

// Static, and given only a widget handle, so it needs nothing from the screen while it waits.
Routine CharactersScreen::PlaySelectSound(Handle<LoadoutWidget> widget) {
  const DragHandler* dragged = DragHandler::ActiveItem();
  const LoadoutElement* card = dragged ? dragged->Get<LoadoutElement>() : nullptr;
  if (!card) co_return;
  // Copied before the first wait, because the drag may end and the card may be gone by the time
  // the routine resumes.
  const std::string id = card->LoadedContent().itemId;
  co_await While([&] { return widget && widget->LoadingModels(); });
  Answer<std::shared_ptr<CharacterDefinition>> definition;
  CharacterLoader::LoadDefinition(id, DefinitionType::BattleDef, definition);
  const std::shared_ptr<CharacterDefinition> loaded = co_await definition;
  if (!loaded || !widget) co_return;
  // Decided after the models have loaded, when the slot reports the character it ended up with. A
  // character that is not in the main slot gets its support sound.
  const bool isMain = widget->mainCharacterSlot->LoadedCharacterId() == id;
  const std::string& sound = isMain ? loaded->selectSound : loaded->selectSupportSound;
  if (!sound.empty()) AudioManager::instance()->PlayOneShot(sound);
}

void CharactersScreen::OnUpdate() {
  const auto now = static_cast<float>(Time::Elapsed());
  // The share of the transition covered in this frame. With 0.15 s, a frame of 0.03 s moves
  // scrollLerp by 0.2, so it runs from 0 to 1 in five frames. A time of zero or less gives 1, an
  // immediate jump, and avoids the division.
  const float step = charactersScrollResizeTime > 0 ? Time::DeltaTime() / charactersScrollResizeTime : 1;
  if (charactersScrollContainer->isMoving()) {
    scrollLerp = Clamp01(scrollLerp + step);
    // Refreshed while the list moves, so the delay is counted from the last moving frame. With the
    // default of 1 s, a new scroll within that second keeps the list at its scrolling size.
    lastScrollTime = now;
  } else if (now > lastScrollTime + charactersScrollNoScrollDelay) {
    scrollLerp = Clamp01(scrollLerp - step);
  }
  if (charactersScrollArea) {
    const Vec3 scale = glm::mix(charactersNoScrollSize, charactersScrollingSize, scrollLerp);
    // Scale and alpha are written only when they differ, so a list at rest sets nothing.
    if (charactersScrollArea->LocalScale() != scale) charactersScrollArea->SetLocalScale(scale);
  }
  if (skillInfoCanavsGroup) {
    const float alpha =
        skillInfoNoScrollAlpha + (skillInfoScrollingAlpha - skillInfoNoScrollAlpha) * scrollLerp;
    if (skillInfoCanavsGroup->Alpha != alpha) skillInfoCanavsGroup->Alpha = alpha;
  }
}

void CharactersScreen::SetInteractable(bool isActive) {
  TarvoScreen::SetInteractable(isActive);
  for (const auto& card : activeElements) {
    if (card) card->UpdateDraggableState(isActive);
  }
}

// Returns true only if this call started a save. False means that nothing will call back, so the
// caller has to go on by itself; it covers a save already made, a missing widget and a widget that
// reports nothing saved.
bool CharactersScreen::SaveLoadout(std::function<void()> onLoadoutSaved) {
  if (saveLoadoutcalled || !loadoutWidget || !loadoutWidget->SaveConfiguredLoadout()) return false;
  if (onLoadoutSaved) {
    // With a follow-up action pending, the interface is locked until the save is answered. Unload
    // passes no action and so locks nothing.
    UIManager::instance()->SetAllInteractable(false);
    const auto subscription = std::make_shared<SubscriptionId>();
    *subscription =
        PlayFabUserData::instance()->onActiveLoadoutChanged.Subscribe(this, [subscription, onLoadoutSaved] {
          // Unsubscribes itself so that later loadout changes don't run the action again.
          PlayFabUserData::instance()->onActiveLoadoutChanged.Unsubscribe(*subscription);
          onLoadoutSaved();
        });
  }
  // Set only after a save has started, so a call that saved nothing can be repeated, for example
  // by Unload.
  saveLoadoutcalled = true;
  return true;
}

void CharactersScreen::StartExit() {
  if (exitCalled) return;
  const Handle<CharactersScreen> self(this);
  StartRoutine(Leave([self] {
    if (self) self->ExitAfterSave();
  }));
}

void CharactersScreen::OnStoreButton() {
  if (exitCalled) return;
  const Handle<CharactersScreen> self(this);
  StartRoutine(Leave([self] {
    if (self) self->OpenShopAfterSave();
  }));
}

// The common way out for the exit and store buttons. Setting exitCalled also makes the widget's
// canOpenDescription and canDropIn callbacks answer false, so the team can't be changed by a drop
// while the routine waits.
Routine CharactersScreen::Leave(std::function<void()> finalAction) {
  exitCalled = true;
  SetInteractable(false);
  loadoutWidget->SetSlotsMode(LoadoutElementSlot::InteractionMode::Preview);
  // The slots are saved as they stand, so a model still loading has to settle before finalAction
  // saves them. The wait also ends if the widget disappears.
  co_await While([&] { return loadoutWidget && loadoutWidget->LoadingModels(); });
  finalAction();
}

void CharactersScreen::ExitAfterSave() {
  const Handle<CharactersScreen> self(this);
  // Exits from the callback when a save is under way, and at once when there is none to wait for.
  if (!SaveLoadout([self] {
        if (self) self->Exit();
      })) {
    Exit();
  }
}

void CharactersScreen::OpenShopAfterSave() {
  // Captures nothing, so it can run after the save whatever has become of this screen.
  const auto openShop = [] { TeamShop::instance()->OpenShop(0); };
  if (!SaveLoadout(openShop)) openShop();
}

void CharactersScreen::Unload() {
  // The widget can stay in use after this screen, so the slot events and callbacks that point here
  // are removed from it.
  if (loadoutWidget) {
    for (LoadoutElementSlot* slot : Slots())
      slot->onElementChanged.Unsubscribe(this);
    loadoutWidget->canOpenDescription = nullptr;
    loadoutWidget->canDropIn = nullptr;
    loadoutWidget->onDescriptionClosed.Unsubscribe(this);
  }
  Localization::OnChanged().Unsubscribe(this);
  PlayFabUserData::instance()->SaveSeenCharacterBadges();
  // Covers a screen that is unloaded without StartExit or the store button. After a save on the
  // way out, saveLoadoutcalled makes this do nothing.
  SaveLoadout(nullptr);
  if (LoadoutWidget* widget = LoadoutWidget::Instance()) widget->SetActive(false);
  TarvoScreen::Unload();
}

void CharactersScreen::UpdateLoadout(const PlayerLoadout* loadout,
                                     std::function<void()> onSetPlayerLoadoutFinished) {
  // Nothing can be requested without a loadout or user data, but the caller is still called back
  // so that it doesn't wait in vain.
  if (!loadout || !PlayFabUserData::instance()) {
    if (onSetPlayerLoadoutFinished) onSetPlayerLoadoutFinished();
    return;
  }
  const Handle<CharactersScreen> self(this);
  // Copied because the answer arrives later, when the caller's loadout may no longer exist.
  const PlayerLoadout requested = *loadout;
  const auto onSuccess = [self, requested, onSetPlayerLoadoutFinished] {
    if (self && self->loadoutWidget) {
      const std::string ids[] = {requested.MainCharacterID, requested.GetSupportCharacterID(0),
                                 requested.GetSupportCharacterID(1)};
      const auto slots = self->Slots();
      for (int i = 0; i < 3; ++i) {
        // An empty id empties its slot. An id without a usable card in loadoutElements leaves the
        // slot as it was.
        if (ids[i].empty()) {
          slots[i]->ReleaseCurrentItem();
          continue;
        }
        const auto card = std::ranges::find_if(self->loadoutElements, [&](const auto& element) {
          return element && element->LoadedContent().itemId == ids[i];
        });
        if (card != self->loadoutElements.end() && (*card)->GetDragHandler())
          slots[i]->SetItem(*(*card)->GetDragHandler());
      }
    }
    if (onSetPlayerLoadoutFinished) onSetPlayerLoadoutFinished();
  };
  // A failure leaves the slots untouched, logs the error and still calls back.
  const auto onFailure = [onSetPlayerLoadoutFinished] {
    Log::Error("SetPlayerLoadout - Failure");
    if (onSetPlayerLoadoutFinished) onSetPlayerLoadoutFinished();
  };
  PlayFabUserData::instance()->SetPlayerLoadout(requested, WhileAlive(this, onSuccess), onFailure);
}

void CharactersScreen::AllowScrollableAreaMovement(bool allowMovement) {
  if (charactersScrollContainer) charactersScrollContainer->AllowMovement = allowMovement;
}

// Apart from the case of two, the columns are half the children rounded up: 1 gives 1, 3 gives 2,
// 5 gives 3.
void CharactersScreen::SetContainerSize(Grid& container) {
  const int children = container.GetNode().ChildCount();
  const int columns = children == 2 ? 2 : (children + 1) / 2;
  container.Columns = columns;
  // For 5 children with cells 100 wide, spacing 10 and total padding 20, this is 3 * 100 + 2 * 10
  // + 20 = 340. The max keeps an empty grid, with 0 columns, from subtracting a spacing.
  const float width = static_cast<float>(columns) * container.Cell.x +
                      static_cast<float>(std::max(columns - 1, 0)) * container.Spacing.x +
                      container.Padding.Total().x;
  RectOf(container.GetNode()).SetLength(HORIZONTAL, width);
}

void CharacterScreenLocal::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("FinishSelectionButton", FinishSelectionButton);
}

// Ignores its options and only lets one frame pass before the screen counts as initialised.
Routine CharacterScreenLocal::Init(ScreenOptions) {
  co_await NextFrame();
}

}  // namespace tarvo
