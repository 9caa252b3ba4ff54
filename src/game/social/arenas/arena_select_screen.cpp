/*
 * Fills a carousel with the released arenas, follows the one in the middle and stores the player's
 * choice. Init reads the player's highest rank and saved arena, arranges the list and builds one
 * element per arena; after that, scroller events and `ScrollTo` both lead to `OnElementSelected`,
 * which moves the outline, copies the arena and sets the accept button. Locks rest on one
 * comparison of ladder positions, made when an element is built, when it is selected and again on
 * acceptance, so a locked arena can be looked at but not taken.
 */
#include "game/social/arenas/arena_select_screen.h"

#include <algorithm>
#include <optional>
#include <ranges>

#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/title/arenas.h"
#include "game/battle/widgets/rank_icon.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "game/social/arenas/arena_picture.h"

namespace tarvo {
namespace {

const RegisterComponent<ArenaSelectScreen> REGISTRATION("ArenaSelectScreen");
const RegisterComponent<ArenaSelectorElement> ELEMENT("ArenaSelectorElement");

constexpr const char* PICTURE_LOAD = "Picture";
constexpr const char* LOCK_MESSAGE = "IDS_TARVO_D01_UI_PVP_STAGE_SELECT_LOCK_MESSAGE";

/// The ladder position at which a rank first names the arena; -1 for an arena that no rank names.
int UnlockPosition(const tarvocore::ArenaData& arena) {
  const auto* rank = GameData::Ranks().GetFirstRankWithArena(arena.ID);
  return rank ? rank->index : -1;
}

}  // namespace

void ArenaSelectorElement::Describe(Fields& fields) {
  fields.Required("arenaTitle", arenaTitle);
  fields.Optional("arenaIcon", arenaIcon);
  fields.Required("outline", outline);
  fields.Required("rankIcon", rankIcon);
  fields.Required("lockGroup", lockGroup);
  fields.Required("lockMessage", lockMessage);
}

void ArenaSelectorElement::Init(Node& parent, const tarvocore::ArenaData& arena,
                                const tarvocore::PvpRank* playerHighestRank) {
  // Set before `SetArena`, which reads it for the rank icon, and before the lock message is
  // translated with this element as its source of parameters.
  unlockedAtRank = GameData::Ranks().GetFirstRankWithArena(arena.ID);
  GetNode().SetParent(&parent, Keep::Local);
  GetNode().ResetLocalTransform();
  outline->SetActive(false);
  SetArena(arena);
  const int needed = unlockedAtRank ? unlockedAtRank->index : -1;
  // A missing rank counts as -1 on both sides. An arena that no rank names is therefore open even
  // to a player without a known rank, since -1 > -1 is false, while an arena at position 4 is
  // locked for a player at 3 and open at 4.
  const bool locked = needed > (playerHighestRank ? playerHighestRank->index : -1);
  lockGroup->SetActive(locked);
  lockMessage->SetText(locked ? UIManager::TranslateTerm(LOCK_MESSAGE, this) : "");
}

void ArenaSelectorElement::SetArena(const tarvocore::ArenaData& arena) {
  arenaData = arena;
  arenaTitle->SetText(Arenas::ShownName(arena));
  // Ends a load still running for the previous arena, so that its late picture cannot replace the
  // new one.
  StopRoutines(PICTURE_LOAD);
  StartRoutine(ShowArenaPicture(arena.ID, arenaIcon), PICTURE_LOAD);
  rankIcon->GetNode().SetActive(unlockedAtRank != nullptr);
  if (unlockedAtRank) rankIcon->Configure(unlockedAtRank, /*enableVFX=*/false);
}

void ArenaSelectorElement::SetSelected(bool selected) {
  outline->SetActive(selected);
}

std::optional<std::string> ArenaSelectorElement::GetParameterValue(const std::string& parameter) {
  if (parameter == "RANK" && unlockedAtRank) return UIManager::TranslateTerm(unlockedAtRank->Name);
  // An unknown parameter, or RANK for an arena without a rank, gives an empty text rather than no
  // value.
  return std::string();
}

void ArenaSelectScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("arenaScroller", arenaScroller);
  fields.Required("acceptButton", acceptButton);
  fields.Handler("AcceptArenaSelection", &ArenaSelectScreen::AcceptArenaSelection);
}

Routine ArenaSelectScreen::Init(ScreenOptions) {
  const auto player = PlayFabUserData::instance();
  playerHighestRank = GameData::Ranks().GetById(player->HighestRank);
  // Arranged only while the list is empty; a later Init on the same screen object reuses the
  // order.
  if (arenaList.empty()) arenaList = ArrangeArenas(Arenas::All(), GameData::Ranks());
  selectedArenaID = player->SelectedArena();
  SetInteractable(true);
  PopulateArenaContainer();
  co_await NextFrame();
}

// Works in two passes: arenas first claim places, then the displaced ones fill the gaps. Take four
// arenas: A at position 0, B at 7, C without a rank and D at 0. A takes place 0, B lies beyond the
// list, C takes place 3, and D finds its place taken. Sorted by position, D and then B fill places
// 1 and 2, which gives A, D, B, C.
std::vector<tarvocore::ArenaData> ArenaSelectScreen::ArrangeArenas(
    const std::vector<tarvocore::ArenaData>& arenas, const tarvocore::RankLadder& ladder) {
  const auto positionOf = [&ladder](const tarvocore::ArenaData& arena) {
    const auto* rank = ladder.GetFirstRankWithArena(arena.ID);
    return rank ? ladder.GetRankIndex(rank) : -1;
  };
  std::vector<std::optional<tarvocore::ArenaData>> places(arenas.size());
  std::vector<const tarvocore::ArenaData*> displaced;
  for (const tarvocore::ArenaData& arena : arenas) {
    const int position = positionOf(arena);
    if (position < 0) {
      // There is always a free place: every arena placed so far holds one of its own.
      const auto free = std::ranges::find_if(places | std::views::reverse,
                                             [](const auto& place) { return !place.has_value(); });
      *free = arena;
    } else if (position < std::ssize(places) && !places[position]) {
      places[position] = arena;
    } else {
      displaced.push_back(&arena);
    }
  }
  // Title data whose ranks are far apart, or share an arena's place, still shows every arena.
  std::ranges::stable_sort(displaced, {}, [&positionOf](const auto* arena) { return positionOf(*arena); });
  auto next = displaced.begin();
  std::vector<tarvocore::ArenaData> ordered;
  // Each arena either holds a place or is in `displaced`, and there are as many places as arenas,
  // so the gaps match the displaced ones exactly and `next` is not read past the end.
  for (auto& place : places)
    ordered.push_back(place ? std::move(*place) : **next++);
  return ordered;
}

void ArenaSelectScreen::PopulateArenaContainer() {
  arenaScroller->CleanContentElements();
  arenaSelectors.clear();
  lastSelectedElement = {};
  int chosen = -1;
  for (const tarvocore::ArenaData& arena : arenaList) {
    // Arenas left out here get no element, so a carousel index counts entries of `arenaSelectors`,
    // not of `arenaList`. If the second arena is unreleased, the third has index 1.
    if (!arena.Released) continue;
    Node& made = arenaScroller->GetNewElement();
    made.SetActive(true);
    auto* element = made.Get<ArenaSelectorElement>();
    if (!element) continue;
    element->Init(arenaScroller->Content().GetNode(), arena, playerHighestRank);
    arenaSelectors.emplace_back(*element);
    if (arena.ID == selectedArenaID) {
      chosen = static_cast<int>(arenaSelectors.size()) - 1;
      OnElementSelected(*element);
    }
  }
  // The old subscription goes first, so that filling the container again does not leave two.
  arenaScroller->onChangedIndex.Unsubscribe(this);
  arenaScroller->onChangedIndex.Subscribe(this, &ArenaSelectScreen::OnSelectedIndexChanged);
  arenaScroller->UpdateCarouselPositions();
  // The chosen element was already selected in the loop, so the scroller only moves, without
  // raising its event. If the saved arena is not among those shown, nothing is selected yet.
  if (chosen >= 0) arenaScroller->UpdateAnchoredPositionByIndex(chosen, /*triggerEvent=*/false);
}

void ArenaSelectScreen::OnSelectedIndexChanged(int index) {
  if (index < 0 || index >= std::ssize(arenaSelectors) || !arenaSelectors[index]) return;
  OnElementSelected(*arenaSelectors[index]);
}

void ArenaSelectScreen::ScrollTo(int index) {
  arenaScroller->UpdateAnchoredPositionByIndex(index, /*triggerEvent=*/false);
  // The move above is silent, so the choice is made by this direct call.
  OnSelectedIndexChanged(index);
}

void ArenaSelectScreen::OnElementSelected(ArenaSelectorElement& element) {
  if (lastSelectedElement) lastSelectedElement->SetSelected(false);
  selectedArena = element.ArenaData();
  element.SetSelected(true);
  lastSelectedElement = element;
  acceptButton->SetInteractable(IsUnlocked(selectedArena));
}

// Must agree with the lock test in `ArenaSelectorElement::Init`, or the lock shown and the accept
// button would contradict each other.
bool ArenaSelectScreen::IsUnlocked(const tarvocore::ArenaData& arena) const {
  return UnlockPosition(arena) <= (playerHighestRank ? playerHighestRank->index : -1);
}

void ArenaSelectScreen::AcceptArenaSelection() {
  // With no element chosen there is no arena to take.
  if (!lastSelectedElement || selectedArena.ID.empty() || !IsUnlocked(selectedArena)) return;
  PlayFabUserData::instance()->SetSelectedArena(selectedArena.ID);
  Exit();
}

}  // namespace tarvo
