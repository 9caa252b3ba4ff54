/*
 * Checks what the shop tells a player before a purchase: what a chest holds, how long an offer
 * lasts and which slots an offer tile fills. The chest tests build slots by hand and put them
 * first through the static counting functions, then through an instantiated panel, where the
 * result is read from active nodes and label texts. The two offer tests call static functions
 * alone and so do without the engine fixture.
 */
#include <gtest/gtest.h>

#include "engine/scene/template.h"
#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/shop/gacha_description.h"
#include "game/shop/shop_button.h"
#include "game/shop/shop_price_tag.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using Description = UIGachaDescriptionComponent;
using tarvocore::GachaSlot;

/// The counts ask the character database about skills.
class GachaDescription : public EngineTest {
 protected:
  GachaDescription() : EngineTest({.Content = true}) { GameData::SetBattle(RealBattleData()); }
};

// The two lists run in parallel: the outer index picks an alternative, the inner one an entry in
// it. A slot comes for certain unless a lower chance is given.
GachaSlot Slot(std::vector<std::vector<std::string>> items, std::vector<std::vector<int>> amounts,
               float chance = 1) {
  return {.item = std::move(items), .amounts = std::move(amounts), .chance = chance};
}

TEST_F(GachaDescription, EachRarityCountsTheLeastThatAnyAlternativeGivesForCertain) {
  Description::RarityCounts counts{};
  int total = 0;
  // The alternatives are 3 common and 1 rare, or 2 common and 1 epic. The least per rarity is 2
  // common and nothing else, while the least total is min(4, 3) = 3, so the total is not the sum
  // of the counts.
  const GachaSlot cards = Slot({{"COCH", "ROCH"}, {"COCH", "EOCH"}}, {{3, 1}, {2, 1}});
  const GachaSlot coins = Slot({{"GD"}}, {{100}});
  Description::GetSkillFragmentsPerRarity(cards, counts, total, false);
  // Both calls share the counts and the total, so the coins must leave what the cards gave
  // untouched.
  Description::GetSkillFragmentsPerRarity(coins, counts, total, false);
  EXPECT_EQ(counts, (Description::RarityCounts{2, 0, 0, 0}));
  EXPECT_EQ(total, 3) << "the smaller of the alternatives' totals";

  Description::RarityCounts onlyDefined{};
  int definedTotal = 0;
  Description::GetSkillFragmentsPerRarity(cards, onlyDefined, definedTotal, true);
  EXPECT_EQ(onlyDefined, (Description::RarityCounts{})) << "generic card ids name no skill";
  EXPECT_EQ(definedTotal, 0);

  EXPECT_EQ(Description::GetSlotTypeIndex(cards), Description::RewardGroupType::SKILLS);
  EXPECT_EQ(Description::GetSlotTypeIndex(coins), Description::RewardGroupType::COINS);
  EXPECT_EQ(Description::GetSlotTypeIndex(Slot({{"GM"}}, {{5}})), Description::RewardGroupType::GEMS);
  EXPECT_EQ(Description::GetSlotTypeIndex(Slot({{"COL"}}, {{1}})),
            Description::RewardGroupType::CUSTOMIZATIONS);
  // An id without an amount falls into no group, which NUM_GROUPS expresses.
  EXPECT_EQ(Description::GetSlotTypeIndex(Slot({{"GD"}}, {{}})), Description::RewardGroupType::NUM_GROUPS);
}

TEST_F(GachaDescription, APanelShownForOneChestAfterAnotherKeepsNothingOfTheFirst) {
  Node& panel = Instantiate("shop/chest_contents");
  auto& description = *panel.Get<UIGachaDescriptionComponent>();
  Node& coins = *panel.Find("Coins");
  Node& gems = *panel.Find("Gems");
  // The coin slot exists but has chance 0, so its mere presence must not show the node.
  const tarvocore::GachaDefinition noCoins{.slots = {Slot({{"GD"}}, {{50}}, 0), Slot({{"GM"}}, {{5}})}};
  const tarvocore::GachaDefinition coinsOnly{.slots = {Slot({{"GD"}}, {{50}, {200}})}};
  description.Initialize(&noCoins, false);
  EXPECT_FALSE(coins.IsActiveSelf()) << "a slot that never pays";
  EXPECT_TRUE(gems.IsActiveSelf());
  // Nothing resets the panel in between, so Initialize itself has to hide what the last chest
  // showed.
  description.Initialize(&coinsOnly, false);
  EXPECT_TRUE(coins.IsActiveSelf()) << "the second chest's coins";
  EXPECT_FALSE(gems.IsActiveSelf()) << "the first chest's gems";
  EXPECT_EQ(description.SlotText(coinsOnly.slots[0]), "50 - 200");
}

TEST_F(GachaDescription, PromisesNoCardOfASlotThatMayNotCome) {
  Node& panel = Instantiate("shop/chest_contents");
  // Only the certain slots add up, 8 + 2 = 10.
  const tarvocore::GachaDefinition chest{
      .slots = {Slot({{"COCH"}}, {{8}}), Slot({{"ROCH"}}, {{2}}), Slot({{"EOCH"}}, {{1}}, 0.15F)}};
  panel.Get<UIGachaDescriptionComponent>()->Initialize(&chest, false);
  const auto text = [&panel](const char* path) { return panel.Find(path)->Get<Label>()->Text(); };
  EXPECT_EQ(text("Cards/Amount"), "10");
  EXPECT_EQ(text("Rarities/Common/Count"), "x8");
  EXPECT_EQ(text("Rarities/Rare/Count"), "x2");
  EXPECT_EQ(text("Rarities/Epic/Count"), "x0") << "the epic card comes only now and then";
}

TEST(OfferCountdown, ShowsDaysHoursMinutesAndSecondsAndStopsAtZero) {
  using namespace std::chrono;
  EXPECT_EQ(ShopOfferCountdown::Format(days(1) + hours(2) + minutes(3) + seconds(4)), "01:02:03:04");
  // Days are padded to two digits but not cut to them.
  EXPECT_EQ(ShopOfferCountdown::Format(days(123) + seconds(59)), "123:00:00:59");
  EXPECT_EQ(ShopOfferCountdown::Format(-seconds(5)), "00:00:00:00");
}

TEST(OfferTile, EachContentFindsTheSlotOfItsKind) {
  // Each key answers the type at the same index. The key depends on the neighbours too: a
  // character beside gold takes GachaCharacter, but beside gems it keeps Character.
  const std::tuple<std::vector<std::string>, bool, std::vector<std::string>> cases[] = {
      {{"GM", "Character"}, true, {"GMCharacter", "Character"}},
      {{"GM", "Character"}, false, {"GM", "Character"}},
      {{"GD", "Character"}, false, {"GD", "GachaCharacter"}},
      {{"GD", "Gacha", "TK"}, false, {"GD", "Gacha", "Gacha"}},
  };
  for (const auto& [types, showsChest, keys] : cases)
    EXPECT_EQ(ShopButton::SlotKeys(types, showsChest), keys);
}

}  // namespace
}  // namespace tarvo
