/*
 * Shows the board of one rank at a time under a carousel of ranks. Init adds one carousel element
 * per rank in ladder order, so a carousel index is also a rank index. A carousel stop and
 * SetCurrentRank both lead to OnRankChange, which stops the running fill and starts another. The
 * fill waits for the entries, replaces the rows one per frame and scrolls to the player's own.
 * Presence events update the rows in place until Unload drops the subscription.
 */
#include "game/social/leaderboards/leaderboard_popup.h"

#include <algorithm>

#include "engine/text/label.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/arenas.h"
#include "game/battle/widgets/rank_icon.h"
#include "game/shell/guidance/block_raycast_ui_element.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/widgets/scrolling/advanced_scroll_rect.h"
#include "game/social/arenas/arena_picture.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/friends/friends_list_cell.h"

namespace tarvo {
namespace {

const RegisterComponent<LeaderboardPopup> REGISTRATION("LeaderboardPopup");

}  // namespace

void LeaderboardPopup::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("leaderboardScrollView", leaderboardScrollView);
  fields.Required("leaderboardContent", leaderboardContent);
  fields.Required("rowTemplate", rowTemplate);
  fields.Required("leaderboardCarousel", leaderboardCarousel);
  fields.Optional("arenaBg", arenaBg);
  fields.Optional("emptyNotice", emptyNotice);
  fields.Optional("primaryCellColor", primaryCellColor);
  fields.Optional("playerCellColor", playerCellColor);
  fields.Optional("playerCellTextColor", playerCellTextColor);
}

Routine LeaderboardPopup::Init(ScreenOptions options) {
  if (const auto chat = PhotonController::instance()) {
    // Dropping the old subscription first leaves a single handler however often Init runs; the
    // carousel below is treated the same way.
    chat->onOnlineStatusChanged.Unsubscribe(this);
    chat->onOnlineStatusChanged.Subscribe(this, &LeaderboardPopup::HandleOnlineStatusChanged);
  }
  // Elements left from an earlier opening would shift the indices, which have to match the ladder.
  leaderboardCarousel->CleanContentElements();
  if (const auto* layout = leaderboardContent->Get<LinearLayout>()) cellSpacing = layout->Spacing;
  leaderboardCarousel->onStopScrolling.Unsubscribe(this);
  leaderboardCarousel->onStopScrolling.Subscribe(this, &LeaderboardPopup::OnRankChange);

  const auto& ladder = GameData::Ranks();
  // Without a rank in the options, the board opens on the one that the player's points reach at
  // the server's present time.
  const tarvocore::PvpRank* first = options.Count() > 0 ? options.Find<tarvocore::PvpRank>(0) : nullptr;
  if (!first) {
    first =
        ladder.GetFromPoints(PlayFabUserData::instance()->Points, TimeManager::instance()->ServerUtcNow());
  }
  int start = 0;
  int position = 0;
  for (const tarvocore::PvpRank& rank : ladder.All()) {
    Node& element = leaderboardCarousel->GetNewElement();
    element.SetActive(true);
    if (auto* icon = element.GetInChildren<RankIcon>()) icon->Configure(&rank, /*enableVFX=*/false);
    // Compared by id, as the rank in the options need not be the ladder's own object. In a ladder
    // A, B, C with B wanted, `position` is 1 at the match and so is `start`; without a match it
    // stays 0.
    if (first && rank.Id == first->Id) start = position;
    ++position;
  }
  // Gives the new elements a frame to be laid out before the carousel works out their positions.
  co_await NextFrame();
  leaderboardCarousel->UpdateCarouselPositions();
  leaderboardCarousel->UpdateAnchoredPositionByIndex(start, /*triggerEvent=*/true);
  // Called directly as well, so that the fill does not depend on the carousel's event.
  // OnRankChange ignores a repeat of the index being filled.
  OnRankChange(start);
  co_await NextFrame();
}

// Goes by the ladder's own entry for the id, so the index is taken from there; an unknown rank
// changes nothing.
void LeaderboardPopup::SetCurrentRank(const tarvocore::PvpRank& rank) {
  if (GameData::Ranks().GetById(rank.Id)) SetCurrentRank(GameData::Ranks().GetById(rank.Id)->index);
}

void LeaderboardPopup::SetCurrentRank(int rankIndex) {
  if (rankIndex < 0 || rankIndex >= std::ssize(GameData::Ranks().All())) return;
  leaderboardCarousel->UpdateAnchoredPositionByIndex(rankIndex, /*triggerEvent=*/true);
  OnRankChange(rankIndex);
}

void LeaderboardPopup::OnRankChange(int index) {
  // A repeat is dropped just while its fill is running. Choosing the same rank after that loads
  // the board again.
  if (index == shownRankIndex && filling.IsRunning()) return;
  filling.Stop();
  // The picture loads in a routine of its own, so stopping the fill does not stop it; left
  // running, it could put the former rank's arena behind the new board.
  StopRoutines(ARENA_PICTURE_LOAD);
  if (emptyNotice) emptyNotice->SetActive(false);
  filling = StartRoutine(PopulateLeaderboardForRankIndex(index));
}

Routine LeaderboardPopup::PopulateLeaderboardForRankIndex(int index) {
  const auto& all = GameData::Ranks().All();
  if (index < 0 || index >= std::ssize(all)) co_return;
  // Set before the first wait, so that OnRankChange can recognize a repeat while the answer is
  // pending.
  shownRankIndex = index;
  // A copy, since it is used across many frames and must not depend on the ladder staying
  // unchanged.
  const tarvocore::PvpRank rank = all[static_cast<std::size_t>(index)];
  const tarvocore::ArenaData* arena = Arenas::GetById(rank.Arena);
  StartRoutine(ShowArenaPicture(arena ? arena->ID : std::string(), arenaBg), ARENA_PICTURE_LOAD);

  // The answer may come after this fill was stopped for the next, so it holds nothing of this frame's.
  using Listing = std::optional<std::vector<tarvocore::LeaderboardEntry>>;
  const Answer<Listing> answer;
  PlayFabManager::instance()->GetLeaderboard(
      rank.Id, START_POSITION, MAX_ENTRIES,
      [answer](const std::vector<tarvocore::LeaderboardEntry>& entries, const OptionalError& error) {
        answer(error ? Listing() : Listing(entries));
      });
  const Listing listing = co_await answer;
  // The former rows stay up until the answer is in, and go even if the request failed. The list is
  // emptied in the same step, so it never holds rows of two ranks.
  for (const auto& row : std::exchange(rows, {})) {
    if (row) row->GetNode().Destroy();
  }
  // A failed request leaves without the notice, so an error does not read as an empty board.
  if (!listing) co_return;
  const bool isEmpty =
      std::ranges::none_of(*listing, [](const auto& entry) { return entry.StatValue > HIDDEN_VALUE; });
  if (emptyNotice) emptyNotice->SetActive(isEmpty);
  const std::vector<tarvocore::LeaderboardEntry>& entries = *listing;

  int playerPosition = -1;
  for (int position = 0; position < std::ssize(entries); ++position) {
    const auto& entry = entries[static_cast<std::size_t>(position)];
    // With values 40, 10 and -100, two rows are made, at positions 0 and 1.
    if (entry.StatValue <= HIDDEN_VALUE) continue;
    // The board is sorted, so the entries left out come after every row and the place in the answer is
    // the row's.
    if (entry.PlayFabId == PlayFabManager::instance()->PlayFabId) playerPosition = position;
    AddRow(entry, position, rank);
    // Spreads the building of rows over frames. A fill stopped here leaves the rows made so far,
    // which the next answered fill clears.
    co_await NextFrame();
  }
  co_await NextFrame();
  // The scroll below measures a row's height, so the layout has to be brought up to date first.
  Layout::Rebuild(*leaderboardContent);
  ScrollToLeaderboardEntry(playerPosition);
}

void LeaderboardPopup::AddRow(const tarvocore::LeaderboardEntry& entry, int position,
                              const tarvocore::PvpRank& rank) {
  FriendsListCell& row = Instantiate(rowTemplate, leaderboardContent);
  row.GetNode().SetActive(true);
  row.HideFriendButtons();
  Image* background = row.Background();
  if (entry.PlayFabId == PlayFabManager::instance()->PlayFabId) {
    // The player's own colours come before the alternation, on odd and even rows alike.
    if (background) background->SetColor(playerCellColor);
    for (Label* label : row.GetNode().GetAllInChildren<Label>()) {
      label->SetColor(playerCellTextColor);
    }
  } else if (position % 2 == 1) {
    // Odd rows show the list's own ground, and still take the touches that fall on them; the alternation
    // counts skipped entries too.
    if (background) background->RemoveFromNodeNow();
    row.GetNode().Add<BlockRaycastUIElement>();
  } else if (background) {
    background->SetColor(primaryCellColor);
  }
  row.SetPlayFabId(entry.PlayFabId);
  // Display names are shown as typed, so markup is off before the text is set.
  row.NameText().SetMarkup(false);
  row.NameText().SetText(entry.DisplayName);
  // The statistic counts from the rank's lower bound: with a Min of 400, a value of 35 shows 435
  // and one of -20 shows 380.
  row.RankNumberText().SetText(std::to_string(rank.Min + entry.StatValue));
  row.SetRankImageByID(rank);
  const auto player = PlayFabUserData::instance();
  if (player->FriendData) {
    const FriendData* friendEntry = player->FindFriend(entry.PlayFabId);
    row.SetOnlineStatusLeaderboard(friendEntry && friendEntry->IsOnline);
  } else {
    // This call would also move the row to the end, but a row just added stands there anyway.
    row.SetOnlineStatus(false);
  }
  rows.emplace_back(row);
}

// Takes -1 when the player has no row, and then does nothing. With 20 rows of 100 including
// spacing and a viewport of 500, 5 are visible: row 0 gives 1, row 6 gives 1 - 6 / 15 = 0.6 and
// row 15 gives 0. If all rows fit, there is nothing to scroll.
void LeaderboardPopup::ScrollToLeaderboardEntry(int position) {
  if (position < 0 || position >= std::ssize(rows) || !rows.front()) return;
  const float rowHeight = RectOf(rows.front()->GetNode()).Size().y + cellSpacing;
  const float visible = rowHeight > 0 ? leaderboardScrollView->Viewport().Size().y / rowHeight : 0;
  const float count = static_cast<float>(rows.size());
  if (count > visible) {
    leaderboardScrollView->SetVerticalPosition(1 - static_cast<float>(position) / (count - visible));
  }
}

void LeaderboardPopup::HandleOnlineStatusChanged(const std::string& playerId, bool isOnline) {
  // The presence that keeps the row in its place: the ranking decides the order.
  for (const auto& row : rows) {
    if (row && row->PlayFabId() == playerId) row->SetOnlineStatusLeaderboard(isOnline);
  }
}

std::vector<FriendsListCell*> LeaderboardPopup::Rows() const {
  std::vector<FriendsListCell*> shown;
  for (const auto& row : rows)
    shown.push_back(row.Get());
  return shown;
}

void LeaderboardPopup::Unload() {
  if (leaderboardCarousel) leaderboardCarousel->onStopScrolling.Unsubscribe(this);
  if (const auto chat = PhotonController::instance()) chat->onOnlineStatusChanged.Unsubscribe(this);
  // Stopped before the base class unloads, so that no further rows are added to a closing screen.
  filling.Stop();
  if (leaderboardScrollView) leaderboardScrollView->SetVerticalPosition(0);
  TarvoScreen::Unload();
}

}  // namespace tarvo
