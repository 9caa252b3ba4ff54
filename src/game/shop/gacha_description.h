#pragma once

#include "core/progression/reward.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class CanvasGroup;
class Image;
class Label;

/// How many cards of one rarity a chest holds for certain.
class UICardRarityCountComponent : public Component {
 public:
  void Describe(Fields& fields) override;
  /// "x3"; a count of 0 is shown faint.
  void Initialize(int numberOfCards);

 private:
  Handle<Label> countLabel;
  Handle<CanvasGroup> canvasGroup;
  float alphaWhenZero = 0.2F;
};

/// What a chest holds: the certain amount of each kind, or a word for its odds, the guaranteed character,
/// and the cards it holds for certain, by rarity. It skips whatever its template leaves out.
class UIGachaDescriptionComponent : public Component, public ParameterProvider {
 public:
  enum class RewardGroupType { COINS, GEMS, SKILLS, CHARACTERS, CUSTOMIZATIONS, NUM_GROUPS };
  /// The counts of "COCH", "ROCH", "EOCH" and "LOCH", in that order.
  using RarityCounts = std::array<int, 4>;

  static constexpr const char* HIGHCHANCESLOTLOCKEY = "IDS_TARVO_D01_UI_GACHA_HIGHCHANCE";
  static constexpr const char* MEDIUMCHANCESLOTLOCKEY = "IDS_TARVO_D01_UI_GACHA_MEDIUMCHANCE";
  static constexpr const char* LOWCHANCESLOTLOCKEY = "IDS_TARVO_D01_UI_GACHA_LOWCHANCE";
  static constexpr const char* GUARANTEED_CHARACTER_TERM =
      "IDS_TARVO_D01_UI_STORE_SUBHEADER_GACHA_GUARANTEED_CHAR";

  void Describe(Fields& fields) override;
  /// `onlyShowCardsForDefinedRewards` counts only the cards of skills that exist.
  void Initialize(const tarvocore::GachaDefinition* gachaDefinition, bool onlyShowCardsForDefinedRewards);
  std::optional<std::string> GetParameterValue(const std::string& paramValue) override;

  static RewardGroupType GetSlotTypeIndex(const tarvocore::GachaSlot& slot);
  /// Adds the slot's certain cards to the counts and the total: none for a slot that may not come.
  static void GetSkillFragmentsPerRarity(const tarvocore::GachaSlot& slot, RarityCounts& counts, int& total,
                                         bool onlyDefined);
  /// "50 - 200", "100", or the term of the odds.
  std::string SlotText(const tarvocore::GachaSlot& slot) const;

 private:
  void PrintValue(const tarvocore::GachaSlot& slot, const Handle<Label>& text,
                  const Handle<Node>& group) const;
  void ShowCharacter(const tarvocore::GachaSlot& slot);

  Handle<Label> coinRewardAmount, gemRewardAmount, characterRewardAmount, skinRewardAmount,
      fragmentRewardAmount;
  Handle<Node> coinRewardGroup, gemRewardGroup, characterRewardGroup, skinRewardGroup, fragmentRewardGroup;
  Handle<Image> characterRewardImage;
  Handle<Label> characterGuaranteedText;
  Handle<UICardRarityCountComponent> commonCardCountLabel, rareCardCountLabel, epicCardCountLabel,
      legendaryCardCountLabel;
  float ProbabilityMinValue = 0.5F;
  float ProbabilityHighValue = 0.15F;
  std::string ConfiguringCharId;
};

}  // namespace tarvo
