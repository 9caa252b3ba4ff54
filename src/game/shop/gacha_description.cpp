/*
 * Fills a panel with what a chest holds, slot by slot. Initialize gives each slot one kind, judged
 * by its first usable id. Card slots add to counts per rarity and a total, which are shown once
 * all slots are read, while the other kinds write straight to their own label. ConfiguringCharId
 * links ShowCharacter to GetParameterValue, which supplies the character's name for the guaranteed
 * line.
 */
#include "game/shop/gacha_description.h"

#include <limits>

#include "base/log.h"
#include "engine/text/label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/battle/character/character_loader.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<UICardRarityCountComponent> COUNT_REGISTRATION("UICardRarityCountComponent");
const RegisterComponent<UIGachaDescriptionComponent> DESCRIPTION_REGISTRATION("UIGachaDescriptionComponent");

using Group = UIGachaDescriptionComponent::RewardGroupType;

// The position is the rarity number, and also the index into RarityCounts and the labels in
// Initialize, so all of them must keep the same order.
constexpr std::array<std::string_view, 4> RARITY_KEYS = {"COCH", "ROCH", "EOCH", "LOCH"};

/// Empty for what is not counted.
std::string GetRarityKey(const std::string& rewardId, bool onlyDefined) {
  // An ability's id becomes the key of its rarity: Rarity 2 gives "EOCH". A rarity outside 0 to 3
  // is handled like an id that is no ability.
  if (const auto* skill = GameData::CharacterDB().GetAbility(rewardId);
      skill && skill->Rarity >= 0 && skill->Rarity < std::ssize(RARITY_KEYS)) {
    return std::string(RARITY_KEYS[skill->Rarity]);
  }
  // Passing the id through lets a bare key such as "ROCH" count as a card of that rarity. With
  // onlyDefined it turns empty, matches no key and is not counted.
  return onlyDefined ? "" : rewardId;
}

}  // namespace

void UICardRarityCountComponent::Describe(Fields& fields) {
  fields.Optional("countLabel", countLabel);
  fields.Optional("canvasGroup", canvasGroup);
  fields.Optional("alphaWhenZero", alphaWhenZero);
}

void UICardRarityCountComponent::Initialize(int numberOfCards) {
  if (countLabel) countLabel->SetText(fmt::format("x{}", numberOfCards));
  if (canvasGroup) canvasGroup->Alpha = numberOfCards != 0 ? 1 : alphaWhenZero;
}

void UIGachaDescriptionComponent::Describe(Fields& fields) {
  fields.Optional("coinRewardAmount", coinRewardAmount);
  fields.Optional("coinRewardGroup", coinRewardGroup);
  fields.Optional("gemRewardAmount", gemRewardAmount);
  fields.Optional("gemRewardGroup", gemRewardGroup);
  fields.Optional("characterRewardAmount", characterRewardAmount);
  fields.Optional("characterRewardGroup", characterRewardGroup);
  fields.Optional("skinRewardAmount", skinRewardAmount);
  fields.Optional("skinRewardGroup", skinRewardGroup);
  fields.Optional("fragmentRewardAmount", fragmentRewardAmount);
  fields.Optional("fragmentRewardGroup", fragmentRewardGroup);
  fields.Optional("characterRewardImage", characterRewardImage);
  fields.Optional("characterGuaranteedText", characterGuaranteedText);
  fields.Optional("commonCardCountLabel", commonCardCountLabel);
  fields.Optional("rareCardCountLabel", rareCardCountLabel);
  fields.Optional("epicCardCountLabel", epicCardCountLabel);
  fields.Optional("legendaryCardCountLabel", legendaryCardCountLabel);
  fields.Optional("ProbabilityMinValue", ProbabilityMinValue);
  fields.Optional("ProbabilityHighValue", ProbabilityHighValue);
}

void UIGachaDescriptionComponent::Initialize(const tarvocore::GachaDefinition* definition, bool onlyDefined) {
  // Without a definition the panel keeps what it showed before.
  if (!definition) return;
  // A panel shows one chest after another: nothing of the last one stays.
  for (const Handle<Node>& group : {coinRewardGroup, gemRewardGroup, characterRewardGroup, skinRewardGroup}) {
    if (group) group->SetActive(false);
  }
  RarityCounts counts{};
  int total = 0;
  for (const tarvocore::GachaSlot& slot : definition->slots) {
    const Group group = GetSlotTypeIndex(slot);
    // Only a slot of cards can give cards for certain; the others would only be warned about.
    if (group == Group::SKILLS) GetSkillFragmentsPerRarity(slot, counts, total, onlyDefined);
    // Slots of one kind share a label and a group, so a later slot replaces what an earlier one
    // showed.
    switch (group) {
      case Group::COINS:
        PrintValue(slot, coinRewardAmount, coinRewardGroup);
        break;
      case Group::GEMS:
        PrintValue(slot, gemRewardAmount, gemRewardGroup);
        break;
      case Group::CUSTOMIZATIONS:
        PrintValue(slot, skinRewardAmount, skinRewardGroup);
        break;
      case Group::CHARACTERS:
        PrintValue(slot, characterRewardAmount, characterRewardGroup);
        ShowCharacter(slot);
        break;
      case Group::SKILLS:
      case Group::NUM_GROUPS:
        break;
    }
  }
  const bool hasSlots = !definition->slots.empty();
  // Set both ways here, which is why the loop at the top leaves this group out. A chest with slots
  // but no certain cards still shows it, with a total of 0.
  if (fragmentRewardGroup) fragmentRewardGroup->SetActive(hasSlots);
  if (!hasSlots) return;
  const std::array labels = {commonCardCountLabel, rareCardCountLabel, epicCardCountLabel,
                             legendaryCardCountLabel};
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i]) labels[i]->Initialize(counts[i]);
  }
  if (fragmentRewardAmount) fragmentRewardAmount->SetText(fmt::format("{}", total));
}

void UIGachaDescriptionComponent::ShowCharacter(const tarvocore::GachaSlot& slot) {
  // Must be set before the term is translated below, since GetParameterValue reads it to fill in
  // the name.
  ConfiguringCharId = !slot.item.empty() && !slot.item.front().empty() ? slot.item.front().front() : "";
  if (characterGuaranteedText) {
    // A wildcard such as "LCH" names no one, and the line would show its bare placeholder.
    const bool isNamed = GameData::CharacterDB().GetCharacter(ConfiguringCharId) != nullptr;
    characterGuaranteedText->SetText(isNamed ? UIManager::TranslateTerm(GUARANTEED_CHARACTER_TERM, this)
                                             : "");
  }
  if (!characterRewardImage) return;
  // Hidden until the new icon arrives, so the last chest's portrait does not stand in for it. If
  // no sprite comes, it stays hidden.
  characterRewardImage->GetNode().SetActive(false);
  CharacterLoader::LoadIcon(ConfiguringCharId, IconType::CharacterPortrait,
                            WhileAlive(this, [this](std::shared_ptr<Sprite> sprite) {
                              if (!sprite || !characterRewardImage) return;
                              characterRewardImage->SetSprite(std::move(sprite));
                              characterRewardImage->GetNode().SetActive(true);
                            }));
}

std::optional<std::string> UIGachaDescriptionComponent::GetParameterValue(const std::string& paramValue) {
  if (paramValue != "CHARACTERNAME") return std::nullopt;
  const auto* character = GameData::CharacterDB().GetCharacter(ConfiguringCharId);
  // The character's Name is itself a term, so it is translated before it goes into the line.
  return character ? std::optional(UIManager::TranslateTerm(character->Name)) : std::nullopt;
}

Group UIGachaDescriptionComponent::GetSlotTypeIndex(const tarvocore::GachaSlot& slot) {
  for (std::size_t i = 0; i < slot.item.size(); ++i) {
    // The lists of ids and amounts run in parallel. An alternative that lacks either is passed
    // over, which also keeps front() off an empty list; the first complete one decides for the
    // whole slot.
    if (i >= slot.amounts.size() || slot.amounts[i].empty() || slot.item[i].empty()) continue;
    const std::string& id = slot.item[i].front();
    if (id == "GD") return Group::COINS;
    if (id == "GM") return Group::GEMS;
    if (std::ranges::find(RARITY_KEYS, id) != RARITY_KEYS.end()) return Group::SKILLS;
    if (id == "CS" || id == "COL") return Group::CUSTOMIZATIONS;
    const auto& database = GameData::CharacterDB();
    // The substring test catches wildcards, which the database does not know as characters. It
    // comes before the ability test, so an id containing "LCH" is a character in any case.
    if (id.find("LCH") != std::string::npos || database.ContainsCharacter(id)) return Group::CHARACTERS;
    // An id that is neither a character nor an ability counts as a customization.
    return database.ContainsAbility(id) ? Group::SKILLS : Group::CUSTOMIZATIONS;
  }
  // No alternative was usable; Initialize shows nothing for such a slot.
  return Group::NUM_GROUPS;
}

// Only the least that every alternative gives is certain. Take 3 "COCH" against 1 "COCH" and 2
// "ROCH": the slot adds min(3, 1) = 1 "COCH", min(0, 2) = 0 "ROCH" and a total of min(3, 3) = 3.
// The total has its own minimum, so it can exceed the sum of the rarities.
void UIGachaDescriptionComponent::GetSkillFragmentsPerRarity(const tarvocore::GachaSlot& slot,
                                                             RarityCounts& counts, int& total,
                                                             bool onlyDefined) {
  // A slot that may not come at all holds no card for certain, however many it may hold.
  if (slot.chance < 1) return;
  // Starts each minimum above any real amount. It survives only when the slot has no alternatives,
  // and is then added as 0.
  constexpr int NONE = std::numeric_limits<int>::max();
  RarityCounts slotCounts;
  slotCounts.fill(NONE);
  int slotTotal = NONE;
  for (std::size_t i = 0; i < slot.item.size(); ++i) {
    RarityCounts alternative{};
    for (std::size_t j = 0; j < slot.item[i].size(); ++j) {
      const std::string key = GetRarityKey(slot.item[i][j], onlyDefined);
      const auto rarity = std::ranges::find(RARITY_KEYS, key);
      if (rarity == RARITY_KEYS.end()) {
        Log::Warning("Invalid rarity key: {}", key);
        // The id adds nothing, but its alternative still takes part in the minimum: one made up
        // only of such ids brings the slot's counts to 0.
        continue;
      }
      // A missing amount counts as 0, so a short list of amounts is never read past its end.
      const int amount = i < slot.amounts.size() && j < slot.amounts[i].size() ? slot.amounts[i][j] : 0;
      alternative[rarity - RARITY_KEYS.begin()] += amount;
    }
    int alternativeTotal = 0;
    for (std::size_t r = 0; r < alternative.size(); ++r) {
      alternativeTotal += alternative[r];
      slotCounts[r] = std::min(slotCounts[r], alternative[r]);
    }
    slotTotal = std::min(slotTotal, alternativeTotal);
  }
  for (std::size_t r = 0; r < counts.size(); ++r)
    counts[r] += slotCounts[r] == NONE ? 0 : slotCounts[r];
  total += slotTotal == NONE ? 0 : slotTotal;
}

std::string UIGachaDescriptionComponent::SlotText(const tarvocore::GachaSlot& slot) const {
  if (slot.chance < 1) {
    // Both bounds are inclusive. With the default values, 0.5 gives the high term, 0.15 the low
    // one and 0.3 the medium one.
    if (slot.chance >= ProbabilityMinValue) return UIManager::TranslateTerm(HIGHCHANCESLOTLOCKEY);
    if (slot.chance <= ProbabilityHighValue) return UIManager::TranslateTerm(LOWCHANCESLOTLOCKEY);
    return UIManager::TranslateTerm(MEDIUMCHANCESLOTLOCKEY);
  }
  // Without this, the starting values of the minimum and maximum would be printed.
  if (slot.amounts.empty()) return "0";
  int smallest = std::numeric_limits<int>::max();
  int largest = std::numeric_limits<int>::min();
  // Amounts within an alternative are added up, and the range runs across alternatives: {20, 30}
  // and {200} give "50 - 200".
  for (const std::vector<int>& amounts : slot.amounts) {
    int sum = 0;
    for (const int amount : amounts)
      sum += amount;
    smallest = std::min(smallest, sum);
    largest = std::max(largest, sum);
  }
  return smallest == largest ? fmt::format("{}", smallest) : fmt::format("{} - {}", smallest, largest);
}

void UIGachaDescriptionComponent::PrintValue(const tarvocore::GachaSlot& slot, const Handle<Label>& text,
                                             const Handle<Node>& group) const {
  // If either handle is missing, the other is left untouched.
  if (!text || !group) return;
  group->SetActive(slot.chance > 0);
  if (slot.chance > 0) text->SetText(SlotText(slot));
}

}  // namespace tarvo
