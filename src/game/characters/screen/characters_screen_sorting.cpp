// The order of the cards, and the filters that narrow them down.

#include "core/data/character_database.h"
#include "engine/text/label.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/characters/loadout_element.h"
#include "game/characters/screen/characters_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/drag/drag_handler.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"

namespace tarvo {

/// Worked out once for each card before a sort, so that the comparison is a consistent order whatever the
/// cards hold: a card that shows no character sorts after the others, and under the unlock rank every
/// character that the player can have sorts before those that the rank still locks, which follow in the
/// order of their ranks.
struct CharactersScreen::SortKey {
  Handle<LoadoutElement> Card;
  bool ShowsCharacter = false;
  std::string Name;
  std::string Franchise;
  int Level = 0;
  // -1 means that the rank does not lock the character; a locked one holds its rank's index, 0 or
  // more.
  int LockedRank = -1;

  // Negative when this card comes first, positive when the other does, and zero when the type
  // cannot tell them apart and the next one decides.
  int Compare(const SortKey& other, SortingTypes type) const {
    const auto order = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    switch (type) {
      case SortingTypes::Alphabetical:
        return Localization::Compare(Name, other.Name);
      case SortingTypes::LevelLowerToUpper:
        return order(Level, other.Level);
      case SortingTypes::LevelUpperToLower:
        // The arguments are swapped for a descending order: level 7 against level 3 calls order(3,
        // 7), which is -1, so 7 comes first.
        return order(other.Level, Level);
      case SortingTypes::Franchise:
        return Localization::Compare(Franchise, other.Franchise);
      case SortingTypes::UnlockRankIndex:
        return order(LockedRank, other.LockedRank);
      case SortingTypes::UnlockDate:
        return 0;  // The player's data holds no dates of unlocking.
    }
    return 0;
  }
};

// Yields one key for each entry of activeElements, even an empty handle, because the sorted keys
// later replace that list and a skipped entry would be lost.
std::vector<CharactersScreen::SortKey> CharactersScreen::SortKeys() const {
  const tarvocore::PvpRank* currentRank = PlayFabUserData::instance()->CurrentRankData();
  std::vector<SortKey> keys;
  for (const auto& card : activeElements) {
    SortKey key{.Card = card};
    const LoadoutCharacter* character = card ? card->characterLoaded.get() : nullptr;
    if (character && character->databaseCharacter && character->playerCharacter) {
      const auto& definition = *character->databaseCharacter;
      key.ShowsCharacter = true;
      key.Name = UIManager::TranslateTerm(definition.Name);
      key.Franchise = UIManager::TranslateTerm(definition.IP_ID);
      const auto* live = PlayFabUserData::instance()->GetPlayerCharacter(definition.ID);
      // The player's current record wins over the one that the card was loaded with, which serves
      // only when there is no current one.
      key.Level = (live ? *live : *character->playerCharacter).CharacterLevel;
      const bool isRankLocked = key.Level <= 0 && !definition.IsUnlockedAtRank(currentRank);
      // A rank that the table does not know must not give -1, the mark of an available character,
      // so the index is raised to at least 0.
      if (isRankLocked) key.LockedRank = std::max(0, GameData::Ranks().GetRankIndex(definition.UnlockRankID));
    }
    keys.push_back(std::move(key));
  }
  return keys;
}

void CharactersScreen::OnSortButton() {
  // A new order moves every card, so the button is ignored during another reorder, while a card is
  // being dragged or while the list still scrolls.
  if (sorting || DragHandler::ActiveItem() || charactersScrollContainer->isMoving()) return;
  if (SortingsAvailable.empty()) return;
  // Wraps round: with three sortings, index 2 is followed by 0.
  SortBySortingIndex((CurrentSortingIndex + 1) % static_cast<int>(SortingsAvailable.size()));
}

void CharactersScreen::SortBySortingIndex(int sortingIndex) {
  StartRoutine(SortBySortingDefinitionIndexCoroutine(sortingIndex));
}

// Does nothing during a reorder or when the type is not among the sortings on offer.
void CharactersScreen::SortBySortingType(SortingTypes sortType) {
  if (sorting) return;
  const auto found = std::ranges::find(SortingsAvailable, sortType, &SortingDefinition::SortType);
  if (found != SortingsAvailable.end())
    SortBySortingIndex(static_cast<int>(found - SortingsAvailable.begin()));
}

Routine CharactersScreen::SortBySortingDefinitionIndexCoroutine(int definitionIndex) {
  if (SortingsAvailable.empty() || definitionIndex < 0 || definitionIndex >= std::ssize(SortingsAvailable))
    co_return;
  CurrentSortingIndex = definitionIndex;
  CurrentSortingDefinition = SortingsAvailable[definitionIndex];

  std::vector<SortKey> keys = SortKeys();
  const std::vector<SortingTypes> order = CurrentSortingDefinition->SortList;
  // Cards without a character go last, then each type in the list breaks the ties left by the one
  // before. The sort is stable, so cards equal in all of them keep the order they had.
  std::ranges::stable_sort(keys, [&order](const SortKey& a, const SortKey& b) {
    if (a.ShowsCharacter != b.ShowsCharacter) return a.ShowsCharacter;
    for (const SortingTypes type : order) {
      if (const int result = a.Compare(b, type)) return result < 0;
    }
    return false;
  });
  activeElements.clear();
  for (const SortKey& key : keys)
    activeElements.push_back(key.Card);
  co_await ReorderCards();
}

// Brings the scene's child order into line with activeElements. Dragging is off from the first
// step until the cards are in place, and `sorting` stays set to the end to hold back the sort
// button.
Routine CharactersScreen::ReorderCards() {
  sorting = true;
  for (const auto& card : activeElements) {
    if (card) card->UpdateDraggableState(false);
  }
  // Spreads the moves over a few frames. Ten cards give 5, with waits after cards 0 and 5; a
  // single card gives 0, which must not reach the modulo below.
  const int yieldEvery = static_cast<int>(activeElements.size()) / 2;
  // The size is read again on each pass, since a filter may replace activeElements during a wait.
  for (int i = 0; i < std::ssize(activeElements); ++i) {
    // Sending each card to the end in turn leaves them in list order: from A B C, the order C A B
    // passes through A B C and B C A to C A B. Cards not in the list end up in front.
    if (activeElements[i]) activeElements[i]->GetNode().SetAsLastSibling();
    if (yieldEvery >= 1 && i % yieldEvery == 0) co_await NextFrame();
  }
  // Moved after all the others, so these stay at the end whatever the sorting.
  for (const auto& card : comingSoonCards) {
    if (card) card->GetNode().SetAsLastSibling();
  }
  for (const auto& card : activeElements) {
    if (card && card->GetDragHandler()) card->GetDragHandler()->InitHandler(/*force=*/true);
  }
  if (SortLabel && CurrentSortingIndex < std::ssize(SortingsAvailable)) {
    SortLabel->SetText(UIManager::TranslateTerm(SortingsAvailable[CurrentSortingIndex].LocString));
  }
  for (const auto& card : activeElements) {
    if (card) card->UpdateDraggableState(true);
  }
  Layout::Rebuild(charactersScrollContainer->GetNode());
  // Read before the positions are recomputed, so that the list can settle on the same index again;
  // after a sort, another card may stand there.
  const int current = charactersScrollContainer->CurrentElement();
  charactersScrollContainer->UpdateCarouselPositions();
  charactersScrollContainer->UpdateAnchoredPositionByIndex(current, /*triggerEvent=*/true);
  sorting = false;
}

Routine CharactersScreen::FilterCharacters(std::vector<std::string> filterValues,
                                           CharacterFilterTypes filterType) {
  const auto found = CharacterFilters::FilterFunctions.find(filterType);
  co_await FilterCharacters(std::move(filterValues),
                            found == CharacterFilters::FilterFunctions.end() ? nullptr : found->second);
}

// The values are taken by value because the routine can outlive the call that started it.
Routine CharactersScreen::FilterCharacters(std::vector<std::string> filterValues,
                                           CharacterFilters::Filter filterCompareFunction) {
  // Includes inactive cards, so that those hidden by an earlier filter can come back. The raw
  // pointers are used up before the first wait.
  const auto cards = charactersScrollContainer->Content().GetNode().GetAllInChildren<LoadoutElement>(
      Search::IncludeInactive);
  activeElements.clear();
  if (filterCompareFunction) {
    for (LoadoutElement* card : cards) {
      const bool shown = filterCompareFunction(*card, filterValues);
      card->GetNode().SetActive(shown);
      if (shown) activeElements.emplace_back(card);
    }
  }
  co_await SettleList();
}

Routine CharactersScreen::ResetFilters() {
  const auto cards = charactersScrollContainer->Content().GetNode().GetAllInChildren<LoadoutElement>(
      Search::IncludeInactive);
  activeElements.clear();
  for (LoadoutElement* card : cards) {
    card->GetNode().SetActive(true);
    activeElements.emplace_back(card);
  }
  co_await SettleList();
}

// The frame's wait after the rebuild lets the layout settle before the carousel positions are
// taken from it.
Routine CharactersScreen::SettleList() {
  Layout::Rebuild(charactersScrollContainer->GetNode());
  co_await NextFrame();
  const int current = charactersScrollContainer->CurrentElement();
  charactersScrollContainer->UpdateCarouselPositions();
  charactersScrollContainer->UpdateAnchoredPositionByIndex(current, /*triggerEvent=*/true);
}

}  // namespace tarvo
