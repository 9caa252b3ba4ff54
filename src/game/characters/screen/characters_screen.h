#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/combat/player_loadout.h"
#include "engine/localization/localization.h"
#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/screen/character_filters.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class AdvancedScrollRect;
class AffinityBonusEffect;
class Animator;
class CanvasGroup;
class Grid;
class Image;
class Label;
class LoadoutElement;
class LoadoutSkillPreview;
class LoadoutWidget;
class SkillFrame;
class SupportSlotInfoElement;

enum class SortingTypes {
  Alphabetical,
  LevelLowerToUpper,
  LevelUpperToLower,
  UnlockDate,
  Franchise,
  UnlockRankIndex
};

/// One way of ordering the cards: its label and the orders it applies, the first deciding.
struct SortingDefinition {
  SortingTypes SortType = SortingTypes::Alphabetical;
  std::string LocString;
  std::vector<SortingTypes> SortList;

  void Describe(Fields& fields);
};

enum class CharacterSlot { Main, Support1, Support2, Count };

/// Beside each slot: its character's gem colour, and the bonus that the team earns by it.
struct AffinityWidget {
  Handle<Image> affinityImage;
  Handle<Animator> affinityBonusMsgAnimator;
  Handle<Node> affinityBonusContainer;
  Handle<Label> affinityBonusLevelText;
  Handle<SkillFrame> affinitySkillFrame;
  std::optional<std::string> lastCharacterId;
  int lastAffinityBonusCount = -1;

  void Describe(Fields& fields);
};

/// The character collection and the loadout editor: the three slots above a scrolling row of cards. A card
/// is dragged onto a slot, tapped to be centred, and tapped again to be described. The team goes to the
/// backend only when the player leaves.
///
/// Options: character ids, to show only those cards.
class CharactersScreen : public TarvoScreen, public ParameterProvider {
 public:
  static constexpr std::string_view LOADOUT_ELEMENT_TUTORIAL_ID_SUFFIX = "_loadout_element";
  static constexpr std::string_view AFFINITY_MESSAGE_ANIMATOR_POPUP = "Popup";
  static constexpr std::string_view AFFINITY_MESSAGE_ANIMATOR_SHOW = "Show";

  void Describe(Fields& fields) override;

  AdvancedScrollRect* CharactersScrollContainer() const { return charactersScrollContainer.Get(); }
  LoadoutWidget* GetLoadoutWidget() const { return loadoutWidget.Get(); }
  /// Shows only the cards that the filter accepts, and ends once the list has settled.
  Routine FilterCharacters(std::vector<std::string> filterValues, CharacterFilterTypes filterType);
  Routine FilterCharacters(std::vector<std::string> filterValues,
                           CharacterFilters::Filter filterCompareFunction);
  Routine ResetFilters();
  /// Makes that the active loadout and shows it in the slots, then calls back, whatever the backend said.
  void UpdateLoadout(const tarvocore::PlayerLoadout* loadout,
                     std::function<void()> onSetPlayerLoadoutFinished);
  void AllowScrollableAreaMovement(bool allowMovement);

  void StartExit();
  void OnStoreButton();
  void OnSortButton();
  void SortBySortingIndex(int sortingIndex);
  void SortBySortingType(SortingTypes sortType);
  Routine SortBySortingDefinitionIndexCoroutine(int definitionIndex);
  void Exposed_ShowAffinityBonusMessage(int slot);
  /// Fits a grid of cards: two side by side, or else two rows.
  static void SetContainerSize(Grid& container);

  void SetInteractable(bool isActive) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  // The affinity panel
  void UpdateSlotAffinity(LoadoutElementSlot* slot);
  void EvaluateAffinityBonus();

  /// The cards in the list, in list order.
  const std::vector<Handle<LoadoutElement>>& ActiveElements() const { return activeElements; }
  int CurrentSortingIndex = 0;
  bool IsSorting() const { return sorting; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnUpdate() override;

 private:
  /// What the order of a card is decided by, worked out once for each sort.
  struct SortKey;

  Routine FillCards(std::vector<std::string> requested);
  void OnCardConfigured(Handle<LoadoutElement> card, bool isComingSoon, bool succeeded);
  void PlaceInLoadoutSlot(LoadoutElement& card);
  void ApplySupportSlotLocks();
  void ClearSlotsOutsideLoadout();
  void OnChangedIndex(int index);
  void OnLanguageChanged();
  void OnElementClick(LoadoutElement& card);
  void OpenDescription(LoadoutElement* card);
  void OnDescriptionClosed(const std::optional<std::string>& characterId);
  void OnSlotChanged(DropSlot& slot);
  static Routine PlaySelectSound(Handle<LoadoutWidget> widget);
  bool SaveLoadout(std::function<void()> onLoadoutSaved);
  Routine Leave(std::function<void()> finalAction);
  void ExitAfterSave();
  void OpenShopAfterSave();
  std::vector<SortKey> SortKeys() const;
  Routine ReorderCards();
  Routine SettleList();
  std::vector<LoadoutElementSlot*> Slots() const;
  LoadoutElementSlot* SlotOf(CharacterSlot slot) const;
  AffinityWidget& WidgetOf(const LoadoutElementSlot* slot);
  void ConfigureAffinityWidget(AffinityWidget& widget, int bonusCount,
                               const tarvocore::CharacterDatabaseElement& affinityCharacter,
                               const tarvocore::CharacterDatabaseElement& character, int level);
  static void UnconfigureAffinityWidget(AffinityWidget& widget);
  void ToggleAffinityMessage(int slot);

  Handle<LoadoutWidget> loadoutWidgetPrefab;
  Handle<AdvancedScrollRect> charactersScrollContainer;
  Handle<Node> charactersScrollArea;
  Vec3 charactersNoScrollSize{1};
  Vec3 charactersScrollingSize{1};
  Handle<CanvasGroup> skillInfoCanavsGroup;
  float skillInfoNoScrollAlpha = 1;
  float skillInfoScrollingAlpha = 1;
  float charactersScrollResizeTime = 0.15f;
  float charactersScrollNoScrollDelay = 1;
  Handle<Node> comingSoonPopup;
  Handle<SupportSlotInfoElement> support1InfoElements;
  Handle<SupportSlotInfoElement> support2InfoElements;
  Handle<LoadoutSkillPreview> SkillPreviews;
  Handle<Label> SortLabel;
  std::vector<SortingDefinition> SortingsAvailable;
  std::vector<AffinityWidget> affinityWidgets;
  Handle<Node> affinityBonusEffectParent;
  Handle<Node> storeButton;

  float scrollLerp = 0;
  float lastScrollTime = 0;
  Handle<LoadoutWidget> loadoutWidget;
  Handle<LoadoutElement> selectedElement;
  std::vector<Handle<LoadoutElement>> loadoutElements;
  std::vector<Handle<LoadoutElement>> activeElements;
  std::vector<Handle<LoadoutElement>> comingSoonCards;
  int charactersLoading = 0;
  int slotsLoading = 0;
  bool saveLoadoutcalled = false;
  bool exitCalled = false;
  bool sorting = false;
  std::optional<SortingDefinition> CurrentSortingDefinition;
  Handle<AffinityBonusEffect> currentAffinityBonusEffect;
  CharacterSlot CurrentlyLocalizingCharacterSlot = CharacterSlot::Main;
};

/// A screen with nothing to set up; its one control is left to its template.
class CharacterScreenLocal : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  Handle<Node> FinishSelectionButton;
};

}  // namespace tarvo
