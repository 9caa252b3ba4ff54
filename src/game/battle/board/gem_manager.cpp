/*
 * Keeps the views in step with the board, frame by frame. `FollowBoard` either moves the falling
 * pair and its outlines or hands the grid to `UpdateStaticGems`. That one lists the keys of the
 * registered views, strikes out those it finds on the board or in the air, and lets
 * `RemovePendingViews` take away the rest. Gem views are recycled through `GemPool`, while power
 * gem views are made and destroyed. `Init` has to come first, since it sets the container that the
 * views are made in.
 */
#include "game/battle/board/gem_manager.h"

#include <ranges>

#include "game/battle/board/client_gem.h"
#include "game/battle/board/client_power_gem.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<GemManager> REGISTRATION("GemManager");

void ListKeys(const auto& views, std::vector<int>& keys) {
  keys.clear();
  std::ranges::copy(views | std::views::keys, std::back_inserter(keys));
}

}  // namespace

void GemManager::Init(int playerId, std::shared_ptr<const PuzzleController> board,
                      ClientBoardReference& gemContainer) {
  PlayerID = playerId;
  myController = std::move(board);
  BoardReference = &gemContainer;
  PreInstantiateGems();
}

void GemManager::FollowBoard() {
  if (!myController) return;
  if (myController->IsActiveGemPhase()) {
    UpdateActiveGems();
    UpdateForeshadows();
  } else {
    UpdateStaticGems(myController->CurrentBoardState.Board);
  }
  SetForeshadowVisibilty(myController->AllowForeshadow());
  UpdateShakeGems();
}

// Without a HUD the board counts as visible, so its sounds still play.
bool GemManager::IsVisible() const {
  const auto hud = BattleManager::instance()->Hud;
  return !hud || hud->IsPlayerBoardVisible(PlayerID);
}

Node& GemManager::Effects() const {
  return BoardReference->VFXContainer().GetNode();
}

void GemManager::PlayGemAudio(const std::string& path,
                              const std::vector<std::pair<std::string, float>>& parameters) {
  if (IsVisible()) AudioManager::instance()->PlayOneShot(path, parameters);
}

void GemManager::PreInstantiateGems() {
  while (GemPool.size() < ALL_CELLS.size()) {
    GemPool.emplace_back(&MakeGemView())->GetNode().SetActive(false);
  }
}

ClientGem& GemManager::MakeGemView() const {
  Node& grid = BoardReference->BoardTransform().GetNode();
  return Instantiate(PuzzleDefinition::Instance()->GemTemplate, &grid);
}

// The caller has to put the view into `GemDict` or `NextGemPair`, because it leaves the pool here.
// Views are taken from the front and returned to the back, so the one that has lain idle longest
// is used first. An empty pool grows by one.
ClientGem& GemManager::SpawnClientGem(GemPtr gemData, bool isNextGem) {
  DeltaX = 0;
  if (GemPool.empty()) GemPool.emplace_back(&MakeGemView());
  ClientGem& view = *GemPool.front();
  GemPool.erase(GemPool.begin());
  view.GetNode().SetActive(true);
  view.Init(*BoardReference, std::move(gemData), isNextGem);
  view.UpdateGemByType();
  return view;
}

// Erases from `GemDict`, so a loop over that map must run on a copy, as in `ClearBoard`.
void GemManager::DespawnClientGem(ClientGem& gemView, int key) {
  gemView.ExpireGem(false);
  GemPool.emplace_back(&gemView);
  GemDict.erase(key);
}

ClientGem* GemManager::FindGemView(int gemID) const {
  const auto entry = GemDict.find(gemID);
  return entry == GemDict.end() ? nullptr : entry->second.Get();
}

ClientPowerGem* GemManager::FindPowerGemView(int powerGemID) const {
  const auto entry = PowerGemDict.find(powerGemID);
  return entry == PowerGemDict.end() ? nullptr : entry->second.Get();
}

ClientGem& GemManager::FindOrSpawnGemView(const GemPtr& gem) {
  // Looking up a new id inserts an empty handle, which the next line fills. The reference holds
  // meanwhile, as a `std::map` does not move its entries.
  Handle<ClientGem>& view = GemDict[gem->GemID];
  if (!view) view = &SpawnClientGem(gem, false);
  return *view;
}

void GemManager::CreateClientPowerGem(const PowerGemPtr& powerGem) {
  if (FindPowerGemView(powerGem->ID)) return;
  const auto& definition = PuzzleDefinition::Instance();
  ClientPowerGem& view =
      Instantiate(definition->PowerGemTemplate, &BoardReference->BoardTransform().GetNode());
  PowerGemDict[powerGem->ID] = &view;
  view.Init(*BoardReference, powerGem, PlayerID);
  PlayGemAudio(definition->puzzleAudio.PowerGemCreated);
}

void GemManager::UpdateStaticGems(const GemGrid& currentBoard) {
  if (gemsAreOverstacked) return UpdateOverstackedGems(currentBoard);

  ListKeys(GemDict, updateStaticGemKeys);
  ListKeys(PowerGemDict, updateStaticPowerGemKeys);
  bool isAtRest = true;  // Whether the cell below, or the floor, holds still.
  // The flag is carried from cell to cell up a column. With gems in rows 0, 1 and 3, the first two
  // are at rest, the gap in row 2 clears the flag, and the gem in row 3 counts as falling.
  for (const Cell cell : ALL_CELLS) {
    const GemPtr& gem = currentBoard[cell.Column][cell.Row];
    if (!gem) {
      isAtRest = false;
    } else if (const PowerGemPtr& powerGem = gem->PowerGemRef()) {
      // A power gem falls as one block, so it answers for itself instead of taking over the flag
      // from the cell below. Whatever lies on it then inherits the answer.
      isAtRest = !powerGem->CanFall(currentBoard);
      ShowPowerGemPiece(*gem, isAtRest);
    } else {
      isAtRest |= cell.Row == 0;
      ShowGem(gem, cell, isAtRest);
    }
  }
  if (myController) ShowGemsInTheAir();
  RemovePendingViews();
}

void GemManager::ShowGem(const GemPtr& gem, Cell cell, bool isAtRest) {
  std::erase(updateStaticGemKeys, gem->GemID);
  ClientGem& view = FindOrSpawnGemView(gem);
  // The board may hold another record under the same id, so the view gets the current one before
  // it is renewed.
  view.GemData = gem;
  view.GetNode().SetActive(true);
  view.Renew();
  view.SetGridPosition({cell.Column, cell.Row}, isAtRest);
}

void GemManager::ShowPowerGemPiece(const Gem& piece, bool isAtRest) {
  std::erase(updateStaticGemKeys, piece.GemID);
  // A gem that has just joined a power gem still has a view of its own. It goes back to the pool
  // without `Remove`, as the gem has not left the board.
  if (ClientGem* own = FindGemView(piece.GemID)) DespawnClientGem(*own, piece.GemID);

  const PowerGemPtr& powerGem = piece.PowerGemRef();
  // Runs for each cell of the power gem; after the first one there is nothing left to erase or
  // create.
  std::erase(updateStaticPowerGemKeys, powerGem->ID);
  CreateClientPowerGem(powerGem);
  FindPowerGemView(powerGem->ID)->FollowPiece(piece, isAtRest);
}

// The falling pair and the falling counter gems may not be in the grid yet, so without this step
// their views would be removed as gone.
void GemManager::ShowGemsInTheAir() {
  const auto& pair = myController->CurrentBoardState.ActiveGemData;
  if (pair && pair->ActiveGemState != tarvocore::ActiveGemState::Inactive) {
    for (const auto& view : {ActiveGemPair.First, ActiveGemPair.Second}) {
      if (view) std::erase(updateStaticGemKeys, view->GemID());
    }
  }
  for (const CounterGemToPlace& falling : myController->CounterGemsToPlace) {
    if (!falling.Gem) continue;
    FindOrSpawnGemView(falling.Gem).SetPosition({falling.FinalCol, falling.Y});
    std::erase(updateStaticGemKeys, falling.Gem->GemID);
  }
}

void GemManager::RemovePendingViews() {
  if (updateStaticGemKeys.empty() && updateStaticPowerGemKeys.empty()) return;

  const bool isVisible = IsVisible();
  bool wasDiamondCrash = false;
  for (const int key : updateStaticGemKeys) {
    ClientGem* view = FindGemView(key);
    if (!view)
      throw std::logic_error(fmt::format("Bad gem key encountered - PID: {}GEM KEY: {}", PlayerID, key));
    // Gems destroyed by a diamond are removed without their own sound, and one common sound
    // follows the loop: five such gems make one sound, not five.
    const bool isByDiamond = view->GemData->ExplosionReason == tarvocore::ExplosionType::Diamond;
    wasDiamondCrash |= isByDiamond;
    // Effects come first, while the view still stands for the gem; afterwards it is free for
    // reuse.
    view->Remove(Effects(), isVisible && !isByDiamond);
    DespawnClientGem(*view, key);
  }
  for (const int key : updateStaticPowerGemKeys) {
    if (ClientPowerGem* view = FindPowerGemView(key)) {
      // A silent removal skips the effects, but the view is destroyed all the same.
      if (!view->PowerGemData->isSilentRemoval) view->Remove(Effects(), isVisible);
      view->GetNode().DestroyNow();
    }
    PowerGemDict.erase(key);
  }
  if (wasDiamondCrash) PlayGemAudio(PuzzleDefinition::Instance()->puzzleAudio.ExplosionDiamond);
}

void GemManager::ClearBoard() {
  if (!ActiveGemPair.First || !ActiveGemPair.Second) return;
  for (const auto& [key, view] : std::map(GemDict)) {
    if (view != ActiveGemPair.First && view != ActiveGemPair.Second) DespawnClientGem(*view, key);
  }
}

}  // namespace tarvo
