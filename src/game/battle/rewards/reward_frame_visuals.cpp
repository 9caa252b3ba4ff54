/*
 * Dresses a reward card for one reward: texts, amount, colours, pictures, burst and currency
 * count. ConfigureVisuals stores the reward and its type first, and the helpers it then calls
 * choose by that stored type. A card can be set up again for another reward, so the helpers write
 * the off state of a node as well as the on state. Pictures of characters, costumes and skills
 * arrive later through a callback, which checks the stored reward before it touches the image. The
 * rewardApplied flag decides how an amount is read against the player's state.
 */
#include "core/data/character_database.h"
#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/rewards/currency_group.h"
#include "game/battle/rewards/reward_frame.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/widgets/referencer_component.h"

namespace tarvo {
namespace {

using Type = RewardFrameTypeId;

constexpr const char* RARITY_GLOW_ANIMATION = "shop_gacha_rarityGlow";
constexpr const char* UNLOCK_TERM = "IDS_TARVO_D01_UI_CHARACTERUNLOCK_UNLOCK_TITLE";

constexpr const char* CURRENCY_TERM = "IDS_TARVO_D01_UI_REWARDS_CATEGORY_CURRENCY";
constexpr const char* SKILL_TERM = "IDS_TARVO_D01_UI_REWARDS_CATEGORY_SKILL";
constexpr const char* CUSTOMIZATION_TERM = "IDS_TARVO_D01_UI_REWARDS_CATEGORY_CUSTOMIZATION";

/// The texts of one type of card. An empty term is not shown.
struct Terms {
  Type Of = Type::None;
  std::string_view Name{};
  std::string_view Category{};
  std::string_view OverBar{};
};

constexpr Terms REWARD_LOCALIZATION_TERMS[] = {
    {Type::gd, "IDS_TARVO_D01_UI_REWARDS_GOLD", CURRENCY_TERM, "IDS_TARVO_D01_UI_REWARDS_OVERBAR_COINS"},
    {Type::gm, "IDS_TARVO_D01_UI_REWARDS_GEMS", CURRENCY_TERM, "IDS_TARVO_D01_UI_REWARDS_OVERBAR_GEMS"},
    {Type::tk, "IDS_TARVO_D01_UI_REWARDS_TICKETS", CURRENCY_TERM},
    {Type::bf, "IDS_TARVO_D01_UI_REWARDS_BLANKFRAGMENTS", SKILL_TERM},
    {Type::ch, "", "IDS_TARVO_D01_UI_REWARDS_CATEGORY_CHARACTER"},
    {Type::xp, "IDS_TARVO_D01_UI_REWARDS_XP"},
    {Type::rp, "IDS_TARVO_D01_UI_REWARDS_RANKPOINTS"},
    {Type::sk, "IDS_TARVO_D01_UI_REWARDS_COSTUME", CUSTOMIZATION_TERM},
    {Type::col, "IDS_TARVO_D01_UI_REWARDS_COLOR", CUSTOMIZATION_TERM},
    {Type::skill, "", SKILL_TERM, "IDS_TARVO_D01_UI_REWARDS_OVERBAR_LEVEL"},
};

Terms TermsOf(Type type) {
  const auto* found = std::ranges::find(REWARD_LOCALIZATION_TERMS, type, &Terms::Of);
  return found == std::end(REWARD_LOCALIZATION_TERMS) ? Terms{} : *found;
}

// An empty term switches the label off, so a reused card does not keep the last reward's text on
// show.
void ShowTerm(Label* label, std::string_view term, ParameterProvider* provider = nullptr) {
  if (!label) return;
  label->GetNode().SetActive(!term.empty());
  if (!term.empty()) label->SetText(UIManager::TranslateTerm(term, provider));
}

bool IsCostume(Type type) {
  return type == Type::sk || type == Type::col;
}

// For a colour reward, Amount is not a count but an index into the colours of the skin. With 3
// entries, Amount 2 takes the last one and 3 is out of range. An entry is a list of colour
// strings, of which the first is parsed. White stands in when the table, the skin, the entry or a
// readable colour is lacking.
Color GetCostumeColor(const tarvocore::Reward& reward) {
  const auto* table = CharacterLoader::SkinColors();
  if (!table) return Color::White();
  const auto skin = table->find(tarvocore::Reward::GetSkinIdForColorReward(reward.RewardId));
  if (skin == table->end() || reward.Amount < 0 || reward.Amount >= std::ssize(skin->second)) {
    return Color::White();
  }
  const auto& colors = skin->second[reward.Amount];
  return colors.empty() ? Color::White() : Color::Parse(colors.front()).value_or(Color::White());
}

}  // namespace

void RewardFrame::ConfigureVisuals(const Reward& reward, bool loadVisualEffect) {
  // Set before any load starts, because the callback in LoadPicture compares against it.
  shownReward = reward;
  rewardType = IdentifyRewardType(reward);
  SetAmount(reward);
  SetOverBarText(reward.RewardId);
  SetResourceCardText();
  ConfigureRarityBackground(reward);
  SelectMasks();
  rewardNameText->SetText(NameOf(reward));
  ShowTypeImages(reward, loadVisualEffect);
  SetFragmentsProgress(reward);
  SetCostumeColor(reward);
  ConfigureCurrency(reward);
}

void RewardFrame::SetAmount(const Reward& reward) {
  // A colour's Amount is an index, so a number on its card would mislead.
  amountText->GetNode().SetActive(!IsCostume(rewardType) && rewardType != Type::ch);
  // Until the reward is applied, its amount is added to the player's fragments; afterwards the
  // player's count holds it already. With 10 needed and 7 held, 3 cards give the unlock text,
  // while 2 give "+2".
  const auto* skill =
      rewardType == Type::skill ? PlayFabUserData::instance()->GetPlayerSkill(reward.RewardId) : nullptr;
  // A locked skill is announced as unlocked only when these cards do unlock it: fewer leave it locked,
  // as its bar says, and the card then counts the cards like any other.
  const bool unlocks = skill && !skill->Unlocked() &&
                       skill->SkillFragments + (rewardApplied ? 0 : reward.Amount) >=
                           GameData::Levels().GetSkillLevelDefinition(*skill).FragmentsNeeded;
  amountText->SetText(unlocks ? UIManager::TranslateTerm(UNLOCK_TERM) : fmt::format("{:+}", reward.Amount));
}

void RewardFrame::SetOverBarText(const std::string& rewardId) {
  if (rewardType == Type::skill) {
    const auto* skill = PlayFabUserData::instance()->GetPlayerSkill(rewardId);
    // Stored before the text is translated, because the translation gets this card as its
    // parameter provider. A skill that is not found counts as level 0.
    rewardLevel = skill ? skill->SkillLevel : 0;
  }
  ShowTerm(overBarText, TermsOf(rewardType).OverBar, this);
}

void RewardFrame::SetResourceCardText() {
  const bool isDuplicateCharacter = rewardType == Type::ch && configuredReward.OverriddenReward;
  ShowTerm(resourceItemText, isDuplicateCharacter ? "" : TermsOf(rewardType).Category);
}

void RewardFrame::ConfigureRarityBackground(const Reward& reward) {
  const PuzzleDefinition& looks = *PuzzleDefinition::Instance();
  const int rarity = reward.RarityIndex();
  const bool isSkill = rewardType == Type::skill;

  if (rarityBackground) {
    rarityBackground->GetNode().SetActive(!ShowsBalance() && !reward.Rarity.empty());
    rarityBackground->SetColor(looks.RarityColors.at(rarity));
  }
  // White has to be set again for other types, since a skill shown earlier on this card leaves its
  // rarity colour behind.
  rewardNameText->SetColor(isSkill ? looks.RarityColors.at(rarity) : Color::White());
  if (rewardBackground) {
    rewardBackground->SetSprite(isSkill ? looks.SkillRarityUIBackgrounds.at(rarity)
                                        : defaultBackgroundSprite);
  }
  if (auto* animator = Get<Animator>(); animator && rarity > 0) animator->Play(RARITY_GLOW_ANIMATION);
}

void RewardFrame::SelectMasks() {
  for (const auto& mask : regularMasks) {
    mask->SetActive(rewardType != Type::skill);
  }
  for (const auto& mask : skillMasks) {
    mask->SetActive(rewardType == Type::skill);
  }
}

// The later lookup wins: table term, then skill, then character. Skills and characters have an
// empty term in the table, so the database supplies their names. If no term is found, the id
// itself is shown.
std::string RewardFrame::NameOf(const Reward& reward) const {
  std::string_view term = TermsOf(rewardType).Name;
  if (const auto* skill = GameData::CharacterDB().GetAbility(reward.RewardId)) term = skill->DisplayName;
  if (const auto* character = GameData::CharacterDB().GetCharacter(reward.RewardId)) term = character->Name;
  return term.empty() ? reward.RewardId : UIManager::TranslateTerm(term);
}

void RewardFrame::ShowTypeImages(const Reward& reward, bool loadVisualEffect) {
  // The last reward's burst shows that reward's picture.
  if (effectInstance) std::exchange(effectInstance, nullptr)->GetNode().Destroy();

  // Two passes, because types may share an image.
  for (const auto& element : rewardElements) {
    element.RewardImage->GetNode().SetActive(false);
  }
  for (const auto& [type, image] : rewardElements) {
    if (type != rewardType) continue;
    image->GetNode().SetActive(true);
    // Has to be set before ConfigureEffect below, which makes the burst a child of this node.
    if (!effectPosition) effectPosition = &image->GetNode();

    // These pictures depend on the id and must be loaded. The other types use the image as it
    // stands, so the burst can copy it right away, and one burst is made even if several images
    // match.
    if (IsCostume(type) || type == Type::ch || type == Type::skill) {
      LoadPicture(reward, *image);
    } else if (loadVisualEffect && !effectInstance) {
      ConfigureEffect(*image);
    }
  }
}

void RewardFrame::LoadPicture(const Reward& reward, Image& image) {
  // Disabled until the sprite arrives, so the last reward's picture is not seen under the new
  // name.
  image.SetEnabled(false);
  const std::string& id = reward.RewardId;
  // The load may end after the card is gone or shows another reward. WhileAlive covers the first
  // case and the id check the second: a picture asked for A is dropped once the card shows B.
  const auto show = WhileAlive(this, [this, id, image = Handle<Image>(&image)](std::shared_ptr<Sprite> icon) {
    if (shownReward.RewardId != id) return;
    image->SetSprite(std::move(icon));
    image->SetEnabled(true);
  });
  if (rewardType == Type::skill) {
    CharacterLoader::LoadSkillIcon(Reward::GetCharacterIdFromSkillReward(id), id, SkillIconType::Card, show);
  } else {
    CharacterLoader::LoadIcon(Reward::GetSkinIdForColorReward(id), IconType::RewardIcon, show);
  }
}

void RewardFrame::SetFragmentsProgress(const Reward& reward) {
  if (!fragmentsProgressBar) return;
  fragmentsProgressBar->GetNode().SetActive(rewardType == Type::skill);
  if (rewardType == Type::skill) fragmentsProgressBar->Configure(reward.RewardId, rewardType);
}

void RewardFrame::SetCostumeColor(const Reward& reward) {
  if (!costumeImage) return;
  costumeImage->GetNode().SetActive(IsCostume(rewardType));
  costumeImage->SetColor(rewardType == Type::col ? GetCostumeColor(reward) : baseCostumeCircleColor);
}

void RewardFrame::ConfigureEffect(const Image& picture) {
  if (!effectToPlay) return;
  effectInstance = &Instantiate(*effectToPlay, effectPosition);
  effectInstance->GetNode().ResetLocalTransform();

  const auto* referencer = effectInstance->Get<ReferencerComponent>();
  if (!referencer || !picture.GetSprite()) return;
  for (const auto& particles : referencer->References) {
    particles->Get<ParticleSystem>()->MaterialInstance()->SetTexture("_Texture",
                                                                     picture.GetSprite()->Texture);
  }
}

void RewardFrame::ConfigureCurrency(const Reward& reward) {
  rewardCurrencyGroup->GetNode().SetActive(ShowsBalance());
  if (!ShowsBalance()) return;
  const int balance = PlayFabUserData::instance()->GetCurrencyValue(reward.RewardId);
  // The count runs from the balance without the reward to the balance with it. For 100 gold on top
  // of 500, an unapplied card reads a balance of 500 and an applied one 600; both count from 500
  // to 600.
  const int before = rewardApplied ? balance - reward.Amount : balance;
  rewardCurrencyGroup->Configure(reward.RewardId, before, before + reward.Amount);
}

}  // namespace tarvo
