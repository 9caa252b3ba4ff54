/*
 * Fills the purchase panel of one skill from a catalogue item and reports taps to whoever
 * configured it; the purchase itself is made elsewhere. Configure stores the item, the callback
 * and the amount for the larger button, and the other methods work from that state: a tap passes
 * on 1 or the stored amount, the button refresh checks the item's stock, and the labels fetch
 * their parameters through GetParameterValue. Configure therefore has to come first. Until it has
 * accepted an item, taps and the buying effect do nothing and parameters have no value.
 */
#include "game/shop/shop_skill_purchase_frame.h"

#include "engine/particles/particle_system.h"
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/effects/particles_by_rarity.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/shop_price_tag.h"
#include "game/shop/store.h"

namespace tarvo {
namespace {

const RegisterComponent<ShopSkillPurchaseFrame> REGISTRATION("ShopSkillPurchaseFrame");

// Indexed by SkillRarity, counted from 0, so the order matters: 2 gives the epic term.
// GetParameterValue also appends "_FEM" to these keys, so each needs a second entry under that
// name.
constexpr std::array<const char*, 4> RARITY_TERMS = {
    "IDS_TARVO_D01_GENERIC_RARITY_COMMON", "IDS_TARVO_D01_GENERIC_RARITY_RARE",
    "IDS_TARVO_D01_GENERIC_RARITY_EPIC", "IDS_TARVO_D01_GENERIC_RARITY_LEGENDARY"};

void SetInteractable(const Handle<ShopPriceTag>& tag, bool interactable) {
  if (!tag) return;
  if (auto* button = tag->GetNode().Get<TarvoButton>()) button->SetInteractable(interactable);
}

}  // namespace

void ShopSkillPurchaseFrame::Describe(Fields& fields) {
  fields.Optional("InfoSkillFrame", InfoSkillFrame);
  fields.Optional("FragmentBar", FragmentBar);
  fields.Optional("ButtonBuyOne", ButtonBuyOne);
  fields.Optional("ButtonBuyMultiple", ButtonBuyMultiple);
  fields.Optional("RemainingFragmentLabel", RemainingFragmentLabel);
  fields.Optional("MultiBuyLabel", MultiBuyLabel);
  fields.Optional("RarityLabel", RarityLabel);
  fields.Optional("RarityBuyVFX", RarityBuyVFX);
  fields.Optional("ProgressBarRarity", ProgressBarRarity);
  fields.Handler("Exposed_BuyOne", &ShopSkillPurchaseFrame::Exposed_BuyOne);
  fields.Handler("Exposed_BuyMultiple", &ShopSkillPurchaseFrame::Exposed_BuyMultiple);
}

void ShopSkillPurchaseFrame::Configure(const tarvocore::CatalogItemPtr& item,
                                       std::function<void(int)> onPurchaseClick) {
  // Without an item, or for a skill the player data does not know, the method leaves before
  // changing anything, and the panel keeps its previous skill and callback.
  const auto* skill = item ? PlayFabUserData::instance()->GetPlayerSkill(item->ItemID) : nullptr;
  if (!skill) return;
  const std::string characterId = tarvocore::Reward::GetCharacterIdFromSkillReward(item->ItemID);
  ConfiguredCatalogItem = item;
  OnPurchaseClick = std::move(onPurchaseClick);
  const bool unlocked = skill->Unlocked();
  // The card is set up again only when the skill or its level differs from the last call; the bar,
  // buttons and labels below are refreshed on every call, as stock and fragments change more
  // often.
  if (PrevSkillId != item->ItemID || PrevSkillLevel != skill->SkillLevel) {
    if (const auto* definition = GameData::CharacterDB().GetAbility(item->ItemID);
        definition && InfoSkillFrame) {
      // An unlocked skill at level 3 is passed as 2; a locked one is passed as 0 whatever its
      // level.
      InfoSkillFrame->Configure(*definition, characterId, unlocked ? skill->SkillLevel - 1 : 0,
                                {.IsMini = false, .SkipLock = true, .UseRarityLabelColor = false});
    }
    PrevSkillId = item->ItemID;
    PrevSkillLevel = skill->SkillLevel;
  }
  if (FragmentBar) FragmentBar->Configure(item->ItemID, RewardFrameTypeId::skill);
  if (ButtonBuyOne) ButtonBuyOne->Configure(*item, 1, 0, true);
  if (unlocked) {
    const auto store = Store::instance();
    // With 3 remaining and a store amount of 10 this gives 3. With none remaining the lower bound
    // gives 1, so the amount stays positive even when sold out.
    multiplePurchaseAmount =
        std::max(1, std::min(item->Remaining, store ? store->MultiplePurchaseAmount() : 1));
    if (ButtonBuyMultiple)
      ButtonBuyMultiple->Configure(*item, multiplePurchaseAmount, skill->PurchaseCount, true);
    if (MultiBuyLabel) {
      // Over a button that says that none are left, an amount to buy would contradict it.
      MultiBuyLabel->GetNode().SetActive(!item->IsSoldOut());
      // Passing this lets the term ask GetParameterValue for AMOUNT, so multiplePurchaseAmount has
      // to be settled before this line.
      MultiBuyLabel->SetText(UIManager::TranslateTerm("IDS_TARVO_D01_UI_SYSTEMS_BTN_PURCHASE_AMOUNT", this));
    }
  } else if (ButtonBuyMultiple) {
    ButtonBuyMultiple->GetNode().SetActive(false);
  }
  if (RarityLabel)
    RarityLabel->SetText(UIManager::TranslateTerm("IDS_TARVO_D01_UI_STORE_POPUP_DESC_PURCHASE_RARITY", this));
  const auto store = Store::instance();
  RefreshButtonInteractability(!store->Busy() && store->PurchasingPossible());
  if (RemainingFragmentLabel) {
    RemainingFragmentLabel->SetText(
        UIManager::TranslateTerm("IDS_TARVO_D01_UI_STORE_POPUP_DESC_PURCHASE_CARDS_AVAILABLE", this));
  }
}

void ShopSkillPurchaseFrame::Exposed_BuySkill(bool multiple) {
  if (OnPurchaseClick) OnPurchaseClick(multiple ? multiplePurchaseAmount : 1);
}

// True is a permission, not a command: a sold-out item, or no item at all, keeps both buttons
// disabled.
void ShopSkillPurchaseFrame::RefreshButtonInteractability(bool activate) {
  const bool can = activate && ConfiguredCatalogItem && !ConfiguredCatalogItem->IsSoldOut();
  SetInteractable(ButtonBuyOne, can);
  SetInteractable(ButtonBuyMultiple, can);
}

void ShopSkillPurchaseFrame::PlayBuyEffect(int addedFragments) {
  if (!ConfiguredCatalogItem) return;
  // The rarity for the effect comes from the game's skill definitions, not from the player's copy
  // of the skill. Without a definition the bar does not animate either.
  const auto* skill = GameData::CharacterDB().GetAbility(ConfiguredCatalogItem->ItemID);
  if (!skill) return;
  for (const Handle<ParticlesByRarity>& effect : RarityBuyVFX) {
    if (effect) effect->Play(skill->Rarity, 0);
  }
  if (FragmentBar) FragmentBar->Animate(addedFragments, ConfiguredCatalogItem->ItemID);
}

std::optional<std::string> ShopSkillPurchaseFrame::GetParameterValue(const std::string& paramName) {
  if (!ConfiguredCatalogItem) return std::nullopt;
  if (paramName == "REMAINING") return fmt::format("{}", ConfiguredCatalogItem->Remaining);
  if (paramName == "AMOUNT") return fmt::format("{}", multiplePurchaseAmount);
  if (paramName != "RARITY" && paramName != "RARITY_FEM") return std::nullopt;
  const auto* skill = PlayFabUserData::instance()->GetPlayerSkill(ConfiguredCatalogItem->ItemID);
  // Guards the array access below: a rarity outside 0 to 3 yields no value instead of reading past
  // the table.
  if (!skill || skill->SkillRarity < 0 || skill->SkillRarity >= std::ssize(RARITY_TERMS)) return std::nullopt;
  const std::string term = RARITY_TERMS[skill->SkillRarity];
  return UIManager::TranslateTerm(paramName == "RARITY" ? term : term + "_FEM");
}

}  // namespace tarvo
