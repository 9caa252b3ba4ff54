/*
 * Draws a power gem as one mesh stretched over its cells, and on removal covers it with explosions
 * that fit its size. Init sets the board, the data and the material; after that FollowPiece takes
 * the current data from one of the gem's pieces, measures the fall and lets UpdatePowerMesh do the
 * rest. That method rebuilds the mesh and the skill effect only when the size has changed, but
 * places the node on each call.
 */
#include "game/battle/board/client_power_gem.h"

#include "game/battle/board/client_power_gem_vfx.h"
#include "game/battle/board/gem_motion.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/director/battle_vfx_data.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<ClientPowerGem> REGISTRATION("ClientPowerGem");

/// How much larger the mark is for each cell by which the short side exceeds the least.
constexpr float MARK_GROWTH = 0.35f;

/// A side longer than any mesh's gets the longest there is.
const PuzzleDefinition::PowerMeshClientAsset& AssetFor(const PowerGem& powerGem) {
  using Def = PuzzleDefinition;
  const auto [shortSide, longSide] = std::minmax(powerGem.Width, powerGem.Height);
  // Meshes are looked up by short and long side, so a 2 by 4 and a 4 by 2 gem share one. The long
  // side is clamped from the short one upwards, which keeps the pair in order.
  const int shortest = std::clamp(shortSide, Def::PG_MESH_MIN_SIZE, Def::PG_MESH_MAX_SHORT_SIDE);
  const int longest = std::clamp(longSide, shortest, Def::PG_MESH_MAX_LONG_SIDE);
  return Def::Instance()->PowerMeshes.at(Def::PowerMeshIndex(shortest, longest));
}

}  // namespace

// Returns the blasts with centres in cells from the gem's corner. A 5 by 3 gem has squares of side
// 3: one blast covers columns 0 to 2, and the 6 cells of columns 3 and 4 burst singly. Both sides
// must be at least 1, as they are divided by the side of the square.
std::vector<ClientPowerGem::Blast> ClientPowerGem::BlastsFor(int width, int height) {
  // One enlarged blast covers this size; quartering it would give squares of 2 and leave 9 single
  // cells.
  if (width == 5 && height == 5) return {{3, {2.5f, 2.5f}, 1.5f}};

  // Squares are cut from the bottom left corner, and what is left over bursts cell by cell.
  const bool isQuartered = width == height && width > 3;
  // A 4 by 4 gem is cut into four squares of 2, while a 3 by 3 gem stays whole.
  const int side = isQuartered ? width / 2 : std::min(width, height);
  const IVec2 covered = IVec2(width, height) / side * side;
  std::vector<Blast> blasts;
  for (int y = 0; y < covered.y; y += side) {
    for (int x = 0; x < covered.x; x += side) {
      // Effects go up to size 3, so the square of 4 in a 4 by 5 gem uses that one, centred at (2,
      // 2).
      blasts.push_back({std::min(side, 3), Vec2(x, y) + side / 2.0f});
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (x >= covered.x || y >= covered.y) blasts.push_back({1, Vec2(x, y) + 0.5f});
    }
  }
  return blasts;
}

void ClientPowerGem::Describe(Fields& fields) {
  BaseClientGem::Describe(fields);
  fields.Required("motion", motion);
}

void ClientPowerGem::Init(ClientBoardReference& boardRef, PowerGemPtr gemData, int playerID) {
  boardReference = &boardRef;
  PowerGemData = std::move(gemData);
  PlayerID = playerID;
  SetMaterial(AffinityDefinition::Instance()->GetGemMaterial(PowerGemData->Color));
  // The parent gives the node its cell size, which UpdatePowerMesh needs to place it.
  SetParent();
  UpdatePowerMesh();
}

Vec3 ClientPowerGem::GetClientPowerGemCenterPosition() const {
  return {(Corner() + Cells() / 2.0f) * Vec2(Width(), Height()), 0};
}

void ClientPowerGem::FollowPiece(const Gem& piece, bool isAtRest) {
  PowerGemData = piece.PowerGemRef();
  // Compares the node's present height with the new centre, so it must come before UpdatePowerMesh
  // moves the node.
  const float fallen = (GetNode().LocalPosition().y - GetClientPowerGemCenterPosition().y) / Height();
  // A change of size shifts the centre without a fall: over the same corner, going from 4 cells
  // high to 3 lowers it by half a cell.
  if (fallen > 0 && Cells() == shownCells) {
    motion->Trail(fallen);
    isFalling = true;
  }
  UpdatePowerMesh();
  if (isAtRest && std::exchange(isFalling, false)) motion->Land();
  if (piece.MarkedForDelete) motion->BurstIn(piece.TimeTillDelete);
}

void ClientPowerGem::UpdatePowerMesh() {
  if (Cells() != shownCells) ShowSize();
  GetNode().SetLocalPosition(GetClientPowerGemCenterPosition());

  // An effect that is already there follows the size too: a stone never wears a border that does not fit.
  if ((PowerGemData->abilities.empty() && !vfxInstance) || Cells() == effectCells) return;
  // Recorded even if there turns out to be no template, so the search is not repeated on each
  // call.
  effectCells = Cells();
  if (vfxInstance) vfxInstance->DestroyNow();
  if (const auto effect = AssetFor(*PowerGemData).vfxTemplate) ShowSkillEffect(*effect);
}

void ClientPowerGem::ShowSize() {
  shownCells = motion->Size = Cells();
  motion->Pop();
  myRenderer->Mesh = AssetFor(*PowerGemData).mesh;

  const bool isWide = shownCells.x > shownCells.y;
  // The longer side becomes x, to match meshes that lie on their side; a gem that is not wide,
  // squares included, is then turned upright.
  const Vec2 lying = isWide ? shownCells : Vec2(shownCells.y, shownCells.x);
  // Makes up for the clamped mesh size: a mesh 4 long on a gem 6 long is stretched by 1.5.
  const Vec2 stretch = lying / Vec2(myRenderer->Mesh->GetBounds().Size());
  Node& stone = myRenderer->GetNode();
  stone.SetLocalEuler({0, 0, isWide ? ROT_HORIZONTAL : ROT_VERTICAL});
  // Mirroring the turned stone keeps its lit corner at the top left.
  stone.SetLocalScale({isWide ? stretch.x : -stretch.x, stretch.y, 1});
  if (!overlayRenderer) return;
  // A short side one cell above the least gives a scale of 1.35, two cells above gives 1.7.
  overlayRenderer->GetNode().SetLocalScale(
      Vec3(1 + (lying.y - PuzzleDefinition::PG_MESH_MIN_SIZE) * MARK_GROWTH));
}

void ClientPowerGem::ShowSkillEffect(Node& effectTemplate) {
  vfxInstance = &Instantiate(effectTemplate, visualRoot);
  vfxInstance->SetLayerRecursively(visualRoot->Layer());
  auto* parts = vfxInstance->Get<ClientPowerGemVFX>();
  // An effect without these parts stays as its template made it.
  if (!parts) return;

  const auto colors = AffinityDefinition::Instance();
  const auto& materials = colors->GetPowerMeshVfxMaterialBundle(PowerGemData->Color);
  parts->Fit(Cells());
  parts->BorderSkillVFX->SetSharedMaterial(materials.borderSkillMaterial);
  if (HasAffinityColor()) {
    parts->BorderAffinityVFX->SetSharedMaterial(materials.borderAffinityMaterial);
    parts->CenterAffinityVFX->SetSharedMaterial(materials.innerMaterial);
  } else {
    // Switching off the parent hides everything grouped with the affinity border, not just the
    // border.
    parts->BorderAffinityVFX->GetNode().Parent()->SetActive(false);
  }
}

// True if any of the player's three characters has the gem's colour among its affinities. Empty
// places in the team are skipped, and without a client or player the answer is no.
bool ClientPowerGem::HasAffinityColor() const {
  const PuzzleClient* client = BattleManager::instance()->GetPuzzleClient();
  const PlayerController* player = client ? client->GetPlayerController(PlayerID) : nullptr;
  if (!player) return false;
  const tarvocore::GemColorCode color{PowerGemData->Color};
  const std::array team{player->ChosenCharacter(), player->SupportCharacter1(), player->SupportCharacter2()};
  return std::ranges::any_of(team, [color](const tarvocore::CharacterDatabaseElement* character) {
    return character && std::ranges::count(character->Affinity, color) > 0;
  });
}

void ClientPowerGem::Remove(Node& vfxContainer, bool playAudio) {
  if (PowerGemData->isStunned) {
    Stun(vfxContainer);
  } else {
    Explode(vfxContainer, playAudio);
  }
}

void ClientPowerGem::Stun(Node& vfxContainer) const {
  ShowEffect(vfxContainer, BattleManager::instance()->VFXData().StunOnGemVFX, Corner() + Cells() / 2.0f);
}

void ClientPowerGem::Explode(Node& vfxContainer, bool playAudio) const {
  // The mark is kept in the gem's data, so a second call shows no blasts and plays no sound.
  if (std::exchange(PowerGemData->isExploding, true)) return;

  const auto colors = AffinityDefinition::Instance();
  const int color = PowerGemData->Color;
  const std::array bySize{colors->GetGemExplosionVfxTemplate_1x1(color),
                          colors->GetGemExplosionVfxTemplate_2x2(color),
                          colors->GetGemExplosionVfxTemplate_3x3(color)};
  for (const Blast& blast : BlastsFor(PowerGemData->Width, PowerGemData->Height)) {
    // Sizes run from 1 to 3 and the array from 0. A colour without a template for a size just
    // shows nothing there.
    ShowEffect(vfxContainer, bySize[blast.Size - 1], Corner() + blast.Center, blast.Scale);
  }

  if (!playAudio) return;
  const auto& sounds = PuzzleDefinition::Instance()->puzzleAudio;
  AudioManager::instance()->PlayOneShot(sounds.ExplosionLarge);
  // Played on top of the large explosion, not in its place.
  if (!PowerGemData->abilities.empty()) AudioManager::instance()->PlayOneShot(sounds.ExplosionSpecial);
}

}  // namespace tarvo
