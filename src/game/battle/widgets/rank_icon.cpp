/*
 * Dresses an emblem from a rank record: name, sprites, and on request an effect, with a tint for a
 * rank that is still locked. A missing rank takes the same path with a default record, which
 * clears the optional parts, and stops before effect and lock.
 */
#include "game/battle/widgets/rank_icon.h"

#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<RankIcon> REGISTRATION("RankIcon");

/// Null for an empty or unknown name.
std::shared_ptr<Sprite> RankSprite(std::string_view sheet, const std::string& name) {
  // The sheet is a folder prefix that brings its own slash: "rank_titlebars/" and "gold" load
  // Icons/Ranks/rank_titlebars/gold.
  return name.empty() ? nullptr : Resources::Load<Sprite>(fmt::format("Icons/Ranks/{}{}", sheet, name));
}

}  // namespace

void RankIcon::Describe(Fields& fields) {
  // Only the emblem is required, so each other part needs a null check before use.
  fields.Optional("RankingNameText", rankingNameText);
  fields.Required("CurrentRankImage", currentRankImage);
  fields.Optional("TitleBarImage", titleBarImage);
  fields.Optional("SuperUltraImage", superUltraImage);
  fields.Optional("VFXHook", vfxHook);
  fields.Optional("SizeOfVFX", sizeOfVFX);
  fields.Optional("ComingSoon", comingSoon);
  fields.Optional("LockedTint", LockedTint);
}

void RankIcon::Configure(const tarvocore::PvpRank* rank, bool enableVFX) {
  // Keeps a copy, so the caller's record need not outlive the call.
  configuredRank = rank ? std::optional(*rank) : std::nullopt;
  const tarvocore::PvpRank shown = configuredRank.value_or(tarvocore::PvpRank());

  if (rankingNameText) rankingNameText->SetText(rank ? UIManager::TranslateTerm(shown.ShortName) : "");
  currentRankImage->SetSprite(RankSprite("", rank ? shown.Icon : "generic_rank"));
  // An emblem whose sprite was not found is hidden rather than drawn empty.
  currentRankImage->GetNode().SetActive(currentRankImage->GetSprite() != nullptr);
  if (titleBarImage) titleBarImage->SetSprite(RankSprite("rank_titlebars/", shown.TitleBar));
  if (superUltraImage) {
    superUltraImage->SetSprite(RankSprite("rank_SuperUltra/", shown.SuperUltra));
    superUltraImage->GetNode().SetActive(!shown.SuperUltra.empty());
  }
  if (!rank) return;

  if (enableVFX) SpawnEffect(shown);
  if (!shown.IsUnlocked(TimeManager::instance()->ServerUtcNow())) ShowAsLocked();
}

void RankIcon::SpawnEffect(const tarvocore::PvpRank& rank) {
  // A rank lists its effects from big to small.
  const int index = static_cast<int>(sizeOfVFX) - static_cast<int>(VFXSize::BIG);
  // BIG gives index 0, MEDIUM 1 and SMALL 2. NONE gives -1 and spawns nothing, as does a size for
  // which the rank lists no effect.
  if (index < 0 || index >= std::ssize(rank.VFXNames)) return;
  Node* original = Templates::Find("ranks/" + rank.VFXNames[index]);
  if (!original) return;

  Node& effect = BattleManager::instance()->VFXManager->SpawnRankIconVFX(*original);
  effect.SetParent(vfxHook ? &*vfxHook : &currentRankImage->GetNode(), Keep::Local);
  // Set after the reparenting, so that the effect's size follows its new parent alone.
  effect.SetLocalScale(Vec3(1));
  effect.SetLayerRecursively(GetNode().Layer());
}

void RankIcon::ShowAsLocked() {
  if (comingSoon) comingSoon->SetActive(true);
  // Parts that are not wired up come through as null and are skipped in the loop.
  for (Graphic* graphic :
       std::initializer_list<Graphic*>{currentRankImage, titleBarImage, superUltraImage, rankingNameText}) {
    if (graphic) graphic->SetColor(LockedTint);
  }
}

}  // namespace tarvo
