/*
 * Holds the shared settings and assets of the puzzle board and answers look-ups on them.
 * `Instance` keeps one loaded copy in an engine service, and `Decode` turns an asset's JSON into a
 * definition. Decoding has two steps in a fixed order: the fields are read first, then
 * `BuildPowerMeshes` makes one mesh for each allowed power-gem size from the picture just read.
 * `PowerMeshIndex` must mirror the order in which those meshes are added.
 */
#include "game/battle/definitions/puzzle_definition.h"

#include "engine/assets/resources.h"
#include "engine/scene/engine.h"
#include "game/battle/board/client_gem.h"
#include "game/battle/board/client_power_gem.h"
#include "game/battle/board/gem_border.h"

namespace tarvo {
namespace {

struct CachedPuzzleDefinition {
  std::shared_ptr<PuzzleDefinition> Asset;
};

// Returns one of its arguments by reference, so they must outlive the result; the callers pass
// members of the definition. A type that is neither `Diamond` nor `Crash` gets the normal mesh.
const std::shared_ptr<Mesh>& OfType(GemMeshType type, const GemMesh& normal, const GemMesh& crash,
                                    const GemMesh& diamond) {
  if (type == GemMeshType::Diamond) return diamond;
  return type == GemMeshType::Crash ? crash : normal;
}

}  // namespace

const std::shared_ptr<PuzzleDefinition>& PuzzleDefinition::Instance() {
  auto& cached = Engine::Service<CachedPuzzleDefinition>().Asset;
  // An unloaded asset can still be held by this pointer, so a null test alone would keep handing
  // it out. The result is a reference to the cache slot, and a later call may put another
  // definition there; copy the pointer to hold on to this one.
  if (!cached || cached->IsUnloaded()) cached = Resources::Load<PuzzleDefinition>("PuzzleDefinition");
  return cached;
}

std::shared_ptr<PuzzleDefinition> PuzzleDefinition::Decode(const AssetData& data) {
  auto definition = std::make_shared<PuzzleDefinition>();
  ReadContext context;
  context.Strict = true;
  ReadValue(*definition, Json::Parse(data.Bytes), context);
  // Has to follow `ReadValue`, which fills in the picture and the effect that the meshes are made
  // from.
  definition->BuildPowerMeshes();
  return definition;
}

void PuzzleDefinition::BuildPowerMeshes() {
  // Without a picture `PowerMeshes` gains no entries, so an index from `PowerMeshIndex` has
  // nothing to refer to.
  if (!powerGemPicture) return;
  for (int shortSide = PG_MESH_MIN_SIZE; shortSide <= PG_MESH_MAX_SHORT_SIDE; ++shortSide) {
    // Starting at `shortSide` stores each pair of sides once, so every row is one mesh shorter
    // than the row before. The long side runs along X. Meshes are appended without clearing the
    // list, so a second call would add them all again.
    for (int longSide = shortSide; longSide <= PG_MESH_MAX_LONG_SIDE; ++longSide) {
      PowerMeshes.push_back({MakePictureMesh(*powerGemPicture, Vec2(longSide, shortSide)), powerGemEffect});
    }
  }
}

int PuzzleDefinition::PowerMeshIndex(int shortSide, int longSide) {
  const int row = shortSide - PG_MESH_MIN_SIZE;
  // Expects `shortSide <= longSide`, both within the ranges of the loops above.
  // `PG_MESH_HEIGHT_COUNT` has to equal the length of the first row. The subtracted term makes up
  // for the shorter rows: with a count of H, the first mesh of row 1 has `longSide` one above the
  // minimum and gets H + 1 - 1 = H, right after row 0. The first of row 2 gets 2H + 2 - 3 = 2H -
  // 1, after rows of H and H - 1.
  return row * PG_MESH_HEIGHT_COUNT + (longSide - PG_MESH_MIN_SIZE) - row * (row + 1) / 2;
}

std::shared_ptr<Sprite> PuzzleDefinition::GetAbilityTypeIcon(tarvocore::AbilityComponentType type) const {
  // The first entry for the type wins, and a type without an entry gives null.
  const auto icon = std::ranges::find(AbilityTypeIcons, type, &AbilityTypeIconDefinition::Type);
  return icon == AbilityTypeIcons.end() ? nullptr : icon->Sprite;
}

const std::shared_ptr<Mesh>& PuzzleDefinition::GetGemMesh(GemMeshType type) const {
  return OfType(type, NormalMesh, CrashMesh, DiamondMesh);
}

const std::shared_ptr<Mesh>& PuzzleDefinition::GetForeshadowMesh(GemMeshType type) const {
  return OfType(type, ForeshadowGem, ForeshadowCrash, ForeshadowDiamond);
}

const std::shared_ptr<Mesh>& PuzzleDefinition::GetPivotMesh(GemMeshType type) const {
  return OfType(type, PivotGem, PivotCrash, PivotDiamond);
}

std::shared_ptr<Sprite> PuzzleDefinition::GetRewardIcon(std::string_view code) const {
  if (code == "xp") return xpIcon;
  if (code == "sc") return scIcon;
  if (code == "hc") return hcIcon;
  if (code == "ky") return kyIcon;
  // Any other code is taken as the name of a character icon, so it becomes part of the resource
  // path as it stands.
  return Resources::Load<Sprite>(fmt::format("Icons/Characters/{}", code));
}

std::string PuzzleDefinition::GetRewardText(std::string_view code) {
  if (code == "xp") return "XP";
  if (code == "sc") return "Soft Currency";
  if (code == "hc") return "Hard Currency";
  if (code == "ky") return "Tarvo Coin";
  // Codes without a text of their own, such as those that `GetRewardIcon` looks up as characters,
  // are shown unchanged.
  return std::string(code);
}

std::shared_ptr<Texture> PuzzleDefinition::GetRampTextureFromRankId(std::string_view rankId) const {
  // Ranks are compared by enum name, so `rankId` must be spelled exactly like the enumerator.
  // Renaming an enumerator changes which ids match, and an id that matches no entry gives null.
  const auto ramp =
      std::ranges::find(rampTextures, rankId, [](const RampTexture& entry) { return EnumName(entry.Rank); });
  return ramp == rampTextures.end() ? nullptr : ramp->Texture;
}

// The strings are JSON keys, so renaming one breaks its match with existing definitions.
// `PowerMeshes` is not listed because it is built after reading.
void PuzzleDefinition::Describe(Fields& fields) {
  fields.Optional("RarityColors", RarityColors);
  fields.Optional("RarityFonts", RarityFonts);
  fields.Optional("SkillRarityUIBackgrounds", SkillRarityUIBackgrounds);
  fields.Optional("AbilityTypeIcons", AbilityTypeIcons);
  fields.Optional("xpIcon", xpIcon);
  fields.Optional("scIcon", scIcon);
  fields.Optional("hcIcon", hcIcon);
  fields.Optional("kyIcon", kyIcon);
  fields.Optional("rampTextures", rampTextures);

  fields.Optional("NormalMesh", NormalMesh);
  fields.Optional("CrashMesh", CrashMesh);
  fields.Optional("DiamondMesh", DiamondMesh);
  fields.Optional("ForeshadowGem", ForeshadowGem);
  fields.Optional("ForeshadowCrash", ForeshadowCrash);
  fields.Optional("ForeshadowDiamond", ForeshadowDiamond);
  fields.Optional("PivotGem", PivotGem);
  fields.Optional("PivotCrash", PivotCrash);
  fields.Optional("PivotDiamond", PivotDiamond);
  fields.Optional("powerGemPicture", powerGemPicture);
  fields.Optional("powerGemEffect", powerGemEffect);
  fields.Optional("GemTemplate", GemTemplate);
  fields.Optional("PowerGemTemplate", PowerGemTemplate);
  fields.Optional("GemBorderTemplate", GemBorderTemplate);
  fields.Optional("gemRockMaterial", gemRockMaterial);
  fields.Optional("pivotGemMaterial", pivotGemMaterial);
  fields.Optional("GemsShakeDuration", GemsShakeDuration);
  fields.Optional("GemsShakeDampening", GemsShakeDampening);
  fields.Optional("GemsShakeCycles", GemsShakeCycles);
  fields.Optional("GemsShakeAngle", GemsShakeAngle);
  fields.Optional("puzzleAudio", puzzleAudio);

  fields.Optional("Player1Position", Player1Position);
  fields.Optional("Player2Position", Player2Position);
  fields.Optional("CinematicCameraSettings", CinematicCameraSettings);
  fields.Optional("FinalHits", FinalHits);
  fields.Optional("CharacterSkinFader", CharacterSkinFader);
  fields.Optional("stateEffects", stateEffects);
}

void PuzzleDefinition::AbilityTypeIconDefinition::Describe(Fields& fields) {
  fields.Required("Type", Type);
  fields.Required("Sprite", Sprite);
}

void PuzzleDefinition::PlayerPosition::Describe(Fields& fields) {
  fields.Optional("StartPosition", StartPosition);
  fields.Optional("StartRotation", StartRotation);
  fields.Optional("StartScale", StartScale);
}

void PuzzleDefinition::CameraSettings::Describe(Fields& fields) {
  fields.Optional("NearPlane", NearPlane);
  fields.Optional("FarPlane", FarPlane);
  fields.Optional("Rect", Rect);
}

void PuzzleDefinition::FinalHit::Describe(Fields& fields) {
  // A list entry needs both of its parts, unlike the settings above, where each field may be left
  // out.
  fields.Required("Type", Type);
  fields.Required("Curve", Curve);
}

void PuzzleDefinition::RampTexture::Describe(Fields& fields) {
  fields.Required("Rank", Rank);
  fields.Required("Texture", Texture);
}

void PuzzleDefinition::StateEffect::Describe(Fields& fields) {
  fields.Required("effectType", effectType);
  fields.Required("effectTemplate", effectTemplate);
  // The attachment may be left out, and so may each field inside it.
  fields.Optional("attachment", attachment);
}

// Each sound is optional on its own, so a definition can list just some of them.
void PuzzleDefinition::PuzzleAudio::Describe(Fields& fields) {
  fields.Optional("PickupGem", PickupGem);
  fields.Optional("PutGemBack", PutGemBack);
  fields.Optional("RotateGemClockwise", RotateGemClockwise);
  fields.Optional("RotateGemCounterClockwise", RotateGemCounterClockwise);
  fields.Optional("GemChangeLane", GemChangeLane);
  fields.Optional("GemFall", GemFall);
  fields.Optional("GemTouchDown", GemTouchDown);
  fields.Optional("GarbageGemDrop", GarbageGemDrop);
  fields.Optional("GarbageGemTouchDown", GarbageGemTouchDown);
  fields.Optional("ExplosionCrash", ExplosionCrash);
  fields.Optional("ExplosionSmall", ExplosionSmall);
  fields.Optional("ExplosionLarge", ExplosionLarge);
  fields.Optional("ExplosionDiamond", ExplosionDiamond);
  fields.Optional("ExplosionSpecial", ExplosionSpecial);
  fields.Optional("GemShakeSmall", GemShakeSmall);
  fields.Optional("GemShakeLarge", GemShakeLarge);
  fields.Optional("OverstackPlayer", OverstackPlayer);
  fields.Optional("OverstackEnemy", OverstackEnemy);
  fields.Optional("Stun", Stun);
  fields.Optional("PowerGemCreated", PowerGemCreated);
  fields.Optional("OverstackBurst", OverstackBurst);
}

}  // namespace tarvo
