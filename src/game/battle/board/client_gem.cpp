/*
 * Dresses one reusable view as whatever gem it is given and moves it over the board. Init takes
 * the gem and strips the old look, UpdateGemByType draws the new one and records what it drew, and
 * Renew later compares the gem with that record and redraws only on a difference. SetPosition and
 * SetGridPosition place the view and keep two flags that decide when it trails and when it lands.
 * Each extra that a look adds, such as the glow or the spinning diamond, has a release method that
 * Reset calls.
 */
#include "game/battle/board/client_gem.h"

#include "game/battle/board/digital_numbers_controller.h"
#include "game/battle/board/gem_motion.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/director/battle_vfx_data.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

using tarvocore::GemType;
using tarvocore::PowerGemPosition;

const RegisterComponent<ClientGem> REGISTRATION("ClientGem");

constexpr int STONE_COLOR_INDEX = 6;
constexpr float DIAMOND_DEGREES_PER_SECOND = 75;

}  // namespace

void ClientGem::Describe(Fields& fields) {
  BaseClientGem::Describe(fields);
  fields.Required("DigitController", DigitController);
  fields.Required("motion", motion);
  fields.Required("diamondHalo", diamondHalo);
}

// Given a gem, this only clears the old look. UpdateGemByType must draw the new one, as Renew
// would see no difference between, say, two crash gems in a row and leave the second without its
// glow.
void ClientGem::Init(ClientBoardReference& boardRef, tarvocore::GemPtr gemData, bool isNextGem) {
  boardReference = &boardRef;
  // Clearing both flags keeps the jump from the view's last place from counting as a fall.
  isPlaced = isFalling = false;
  if (gemData) {
    GemData = std::move(gemData);
    InitialRotation = NO_ROTATION;
    Reset();
    motion->Reset();
  }
  SetParent(isNextGem);
}

void ClientGem::SetParent(bool isNextGem) {
  if (isNextGem) {
    FitInto(boardReference->NextGemTransform(), {1, 1});
  } else {
    FitIntoGrid();
  }
  // FitInto turns the node back to no rotation, so the gem's own rotation has to be set after it.
  GetNode().SetLocalRotation(InitialRotation);
}

void ClientGem::Reset() {
  DigitController->Activate(false);
  GetNode().SetLocalRotation(InitialRotation);
  ReleaseCrashEffect();
  ReleaseDiamond();
}

// Undoes ShowDiamond: the spinning stone goes, the halo is hidden and the ordinary renderer shows
// again.
void ClientGem::ReleaseDiamond() {
  if (rotationParent) rotationParent->DestroyNow();
  diamondHalo->SetActive(false);
  myRenderer->SetEnabled(true);
}

void ClientGem::ReleaseCrashEffect() {
  motion->IsPulsing = false;
  if (crashParticle) BattleManager::instance()->VFXManager->Despawn(crashParticle);
  // Cleared by hand so that a second release does not despawn the same node again.
  crashParticle = nullptr;
}

bool ClientGem::NeedRenew() const {
  return GetGemType() != currentType || GemData->GarbageCounter != garbageCount ||
         GemData->PowerGemPiece != powerGemIndex;
}

void ClientGem::Renew() {
  if (!NeedRenew()) return;
  // Read before the update, which overwrites the type last shown.
  const bool wasCounterGem = currentType == GemType::CounterGem;
  Reset();
  UpdateGemByType();
  // Pops when a counter gem turns into another kind, but not when only its number changes.
  if (wasCounterGem && currentType != GemType::CounterGem) motion->Pop();
}

void ClientGem::UpdateGemByType() {
  currentType = GetGemType();
  // Recorded for counter gems only; any other type is stored as 0, just as the piece position is
  // reset for all but power gems.
  garbageCount = currentType == GemType::CounterGem ? GemData->GarbageCounter : 0;
  powerGemIndex = currentType == GemType::PowerGem ? GemData->PowerGemPiece : PowerGemPosition::nonPowerGem;
  switch (currentType) {
    case GemType::NormalGem:
    case GemType::PowerGem:
      ShowPlainGem();
      DigitController->Activate(false);
      break;
    case GemType::CounterGem:
      ShowPlainGem();
      DigitController->Activate(true);
      DigitController->SetNumber(garbageCount);
      break;
    case GemType::CrashGem:
      ShowCrashGem();
      break;
    case GemType::DiamondGem:
      ShowDiamond();
      break;
    // These types draw nothing, so the mesh and material of the last look stay.
    case GemType::None:
    case GemType::PlagueGem:
      break;
  }
}

void ClientGem::ShowPlainGem() {
  SetMesh(GemMeshType::Normal);
  SetMaterial(AffinityDefinition::Instance()->GetGemMaterial(GemColorIndex()));
}

void ClientGem::ShowCrashGem() {
  const auto colors = AffinityDefinition::Instance();
  SetMesh(GemMeshType::Crash);
  SetMaterial(colors->GetCrashMaterial(GemColorIndex()));
  motion->IsPulsing = true;
  // The glow is optional; without a template the gem still pulses.
  if (const auto glow = colors->GetCrashVfxTemplate(GemColorIndex())) {
    crashParticle = &BattleManager::instance()->VFXManager->SpawnGenericVFX(*glow, visualRoot);
    crashParticle->SetLayerRecursively(GetNode().Layer());
  }
}

// The diamond gets a renderer of its own on a child node, so that Update can spin the stone
// without turning the view. The ordinary renderer is switched off meanwhile, or two stones would
// overlap.
void ClientGem::ShowDiamond() {
  meshType = GemMeshType::Diamond;
  rotationParent = &visualRoot->CreateChild("_RotationHolder");
  auto& stone = rotationParent->Add<MeshRenderer>();
  stone.Mesh = PuzzleDefinition::Instance()->GetGemMesh(meshType);
  stone.SetSharedMaterial(AffinityDefinition::Instance()->GetGemMaterial(tarvocore::Constants::DIAMONDINDEX));
  diamondHalo->SetActive(true);
  myRenderer->SetEnabled(false);
}

void ClientGem::Update() {
  // Scaling by the frame time keeps the speed independent of the frame rate; a full turn takes 360
  // / 75 = 4.8 seconds.
  if (rotationParent) rotationParent->Rotate({0, DIAMOND_DEGREES_PER_SECOND * Time::DeltaTime(), 0});
}

void ClientGem::SetMesh(GemMeshType gemMeshType) {
  meshType = gemMeshType;
  myRenderer->Mesh = PuzzleDefinition::Instance()->GetGemMesh(gemMeshType);
}

void ClientGem::SetColor(Color color) {
  myRenderer->MaterialInstance()->SetColor("_Color", color);
}

void ClientGem::SetPosition(Vec2 cell) {
  PlaceAt(cell);
  GetNode().SetLocalRotation(InitialRotation);
  // Being in the air counts as falling, so the first resting place on the grid makes the gem land
  // even if it drops no further.
  isPlaced = isFalling = true;
}

void ClientGem::SetGridPosition(IVec2 cell, bool isAtRest) {
  // Must be read before PlaceAt moves the node.
  const float lastHeight = GetNode().LocalPosition().y;
  PlaceAt(cell);
  GetNode().SetLocalRotation(InitialRotation);
  // Measured in cells: a drop from 225 to 125 with cells 50 high is 2.
  const float fallen = (lastHeight - GetNode().LocalPosition().y) / Height();
  // The first placement only sets the flag, because there is no earlier place to fall from. A move
  // upwards or sideways leaves no trail either.
  if (std::exchange(isPlaced, true) && fallen > 0) {
    motion->Trail(fallen);
    isFalling = true;
  }
  // The flag is cleared as it is read, so a gem that stays at rest lands only once.
  if (isAtRest && std::exchange(isFalling, false)) motion->Land();
  if (GemData->MarkedForDelete) motion->BurstIn(GemData->TimeTillDelete);
}

void ClientGem::ExpireGem(bool useStoneState) {
  // This changes the gem itself and not just its view.
  if (useStoneState) GemData->ColorIndex = STONE_COLOR_INDEX;
  GetNode().SetActive(false);
  // It may lie in the pool for long, while other gems need the glow.
  ReleaseCrashEffect();
}

void ClientGem::TurnToStone() {
  // Must come before the stone material is set: the release shows the ordinary renderer again, and
  // that is the one which receives the material.
  if (rotationParent) {
    // The spinning diamond has a material of its own: a plain stone takes its place.
    ReleaseDiamond();
    SetMesh(GemMeshType::Normal);
  }
  BaseClientGem::TurnToStone();
  ReleaseCrashEffect();
}

void ClientGem::Remove(Node& vfxContainer, bool playAudio) {
  // A piece leaves the show to its power gem's view.
  if (GemData->PowerGemPiece != PowerGemPosition::nonPowerGem) return;
  const auto effect = AffinityDefinition::Instance()->GetGemExplosionVfxTemplate_1x1(GemColorIndex());
  // Without an effect there is no sound either, unlike in OverstackExplode, which plays its sound
  // in any case.
  if (effect) Burst(vfxContainer, effect, playAudio);
}

void ClientGem::OverstackExplode(Node& vfxContainer, bool playAudio) {
  Burst(vfxContainer, BattleManager::instance()->VFXData().OverstackExplosionVFX_1x1, playAudio);
}

void ClientGem::Burst(Node& vfxContainer, Node* effect, bool playAudio) const {
  // Dividing by the cell size turns the local position back into cells, as ShowEffect expects: 125
  // with cells 50 wide becomes 2.5, the middle of column 2.
  ShowEffect(vfxContainer, effect, Vec2(GetNode().LocalPosition()) / Vec2(Width(), Height()));
  if (!playAudio) return;
  const auto& sounds = PuzzleDefinition::Instance()->puzzleAudio;
  AudioManager::instance()->PlayOneShot(GemData->IsCrash ? sounds.ExplosionCrash : sounds.ExplosionSmall);
}

}  // namespace tarvo
