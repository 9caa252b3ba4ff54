/*
 * Works out what the shop offers one player at call.Now and keeps the part of it that must be
 * remembered. Constructing a Shelves loads the stored State and, once a new rotation has begun,
 * draws the skill and character cards again, in memory only. Contents then builds the shelves
 * afresh from the title's table, that state and the caller's Roster. MarkOfferBought changes the
 * state, and Save writes state and roster together. The roster is held by reference, so it must
 * outlive the Shelves.
 */
#include "server/shop/shelves.h"

#include <algorithm>

#include "server/api/request.h"
#include "server/functions/roster.h"
#include "server/functions/standing.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using std::chrono::hours;

constexpr const char* STATE_KEY = "Shop";
/// The stock of what never runs out, and so the most that one request buys of it.
constexpr int ENDLESS_STOCK = 99;

/// Periods follow each other without a gap, so the end of the current one always lies ahead.
std::int64_t PeriodAt(DateTime now, TimeSpan length) {
  return now.Ticks() / length.count();
}

// Rounds down to a whole multiple of the length, counted from tick zero. With 24 hours, hour 30
// lies in period 1, which starts at hour 24, so processes agree on a start without storing a
// schedule.
DateTime PeriodStart(DateTime now, TimeSpan length) {
  return DateTime::FromTicks(PeriodAt(now, length) * length.count());
}

// A rarity outside the list takes the nearest entry: with three entries, 5 reads index 2 and -1
// reads index 0. The list must have at least one entry.
const RarityBasedPricing& TiersOf(const std::vector<RarityBasedPricing>& byRarity, int rarity) {
  return byRarity[std::clamp<int>(rarity, 0, byRarity.size() - 1)];
}

// Takes the item by value, so setting Remaining leaves the title's table untouched.
CatalogItemPtr Stocked(CatalogItem item, int remaining = ENDLESS_STOCK) {
  item.Remaining = remaining;
  return std::make_shared<CatalogItem>(std::move(item));
}

/// A card at the tier of its next purchase; when it is sold out, at its last.
CatalogItemPtr Card(const std::string& id, const char* icon, const RarityBasedPricing& tiers,
                    int purchaseCount) {
  // With three tiers and one purchase made, the card shows tier 1 and has 2 left; after three
  // purchases it stays at tier 2 with 0 left.
  const int tierCount = static_cast<int>(tiers.prices.size());
  const int tier = std::min(purchaseCount, tierCount - 1);
  const CatalogItemPtr card = Stocked({}, std::max(tierCount - purchaseCount, 0));
  card->ItemID = id;
  card->ContentIDs = {id};
  card->Amount = {tiers.amounts[tier]};
  card->Price = static_cast<float>(tiers.prices[tier]);
  card->Currency = tiers.currencies[tier];
  card->IconOrPrefabName = icon;
  card->AdditionalPurchaseConfig = tiers;
  return card;
}

}  // namespace

void Shelves::State::Describe(Fields& fields) {
  fields.Optional("RotationStart", RotationStart);
  fields.Optional("Skills", Skills);
  fields.Optional("Characters", Characters);
  fields.Optional("OfferBought", OfferBought);
  fields.Optional("StarterPackBought", StarterPackBought);
}

Shelves::Shelves(Call& call, Roster& roster)
    : call(call), roster(roster), state(call.Caller.Load<State>(DataScope::Internal, STATE_KEY)) {
  // With a rotation of 24 hours, at hour 30 the start is hour 24: a stored start of 24 or 48 keeps
  // its cards, while one of 0 is drawn again.
  const DateTime start = PeriodStart(call.Now, hours(call.Title.Shop.RotationHours));
  // A later rotation, which a process whose clock is ahead has drawn, stands with its purchases: this one
  // shows its cards until its own clock reaches it.
  if (state.RotationStart >= start) return;

  // Only skills go back to their first price tier here; characters keep their PurchaseCount, and
  // with it their tier, across rotations.
  for (auto& [characterId, skills] : roster.Skills) {
    for (auto& [skillId, skill] : skills)
      skill.PurchaseCount = 0;
  }
  state.RotationStart = start;
  state.Skills = DrawSkills();
  state.Characters = DrawCharacter();
  wereRestocked = true;
}

StoresData Shelves::Contents() const {
  const ShopTable& table = call.Title.Shop;
  StoresData contents = {.ColorPricing = table.ColorPrice,
                         .MultiplePurchaseAmount = table.MultiplePurchaseAmount,
                         .SkillStoreDate = state.RotationStart,
                         .SkillStoreExpirationDate = state.RotationStart + hours(table.RotationHours)};
  for (const CatalogItem& pack : table.GoldPacks)
    contents.GoldStore.push_back(Stocked(pack));
  for (const CatalogItem& pack : table.GemPacks) {
    contents.GemStore.push_back(Stocked(pack));
    if (!pack.PurchaseID.empty()) contents.IAPIDs.push_back(pack.PurchaseID);
  }
  // A chest's ItemID is also its key in the title's chests, so each chest on sale needs an entry
  // there.
  for (const auto& [rarity, chest] : table.Chests) {
    contents.GachaStore.push_back(Stocked(chest));
    contents.RankedGacha[rarity] = chest.ItemID;
    contents.GachaContents[rarity] = call.Title.Chests.at(chest.ItemID);
  }
  AddCards(contents);
  AddOffer(contents);
  AddCostumes(contents);
  return contents;
}

// The counts that set a card's tier live in the roster. Were the state stored alone, a new
// rotation would count as begun while the old skill counts stayed.
void Shelves::Save() {
  call.Caller.Save(DataScope::Internal, STATE_KEY, state);
  roster.Save();
}

// Call this once for each sale: after the starter pack is marked, StarterPackStart finds nothing,
// and a second call would mark the turn's offer too.
void Shelves::MarkOfferBought() {
  if (StarterPackStart())
    state.StarterPackBought = true;
  else
    state.OfferBought = std::max(state.OfferBought, TurnStart());
}

DateTime Shelves::OfferStart() const {
  return StarterPackStart().value_or(TurnStart());
}

DateTime Shelves::TurnStart() const {
  return PeriodStart(call.Now, hours(call.Title.Shop.OfferHours));
}

std::optional<DateTime> Shelves::StarterPackStart() const {
  if (call.Title.Shop.StarterPack.empty()) return std::nullopt;
  if (!call.Caller.Text(DataScope::Internal, STARTER_PACK_ACTIVATED_KEY)) return std::nullopt;
  const auto start = call.Caller.Load<DateTime>(DataScope::Internal, STARTER_PACK_ACTIVATED_KEY);
  const bool isBought = state.StarterPackBought || state.OfferBought == start;
  // The time runs from the activation, not from a turn's start: with 24 offer hours, a pack
  // activated at hour 10 is over at hour 34 exactly.
  const bool isOver = call.Now >= start + hours(call.Title.Shop.OfferHours) || isBought;
  return isOver ? std::nullopt : std::optional(start);
}

/// Skills of the player's own characters that can still be improved.
std::vector<std::string> Shelves::DrawSkills() const {
  std::vector<std::string> ids;
  for (const CharacterDatabaseElement& character : call.Title.Characters().GetAllCharacters()) {
    if (!roster.Characters.at(character.ID).Unlocked()) continue;
    std::ranges::copy_if(character.Skills, std::back_inserter(ids), [&](const std::string& id) {
      return !call.Title.Levels.IsMaxSkillLevel(roster.Skills.at(character.ID).at(id));
    });
  }
  call.Random.Shuffle(ids);
  // Cutting a shuffled list picks at random without drawing an entry twice. The minimum keeps
  // resize from padding a short list with empty ids.
  ids.resize(std::min<std::size_t>(ids.size(), call.Title.Shop.SkillCards));
  return ids;
}

/// One of those that the player's rank offers: a locked one first, and a sold-out one last.
std::vector<std::string> Shelves::DrawCharacter() const {
  const Standing standing(call.Caller, call.Title, call.Now);
  std::vector<std::string> ids;
  for (const CharacterDatabaseElement& character : call.Title.Characters().GetAllCharacters()) {
    if (character.Released && character.IsUnlockedAtRank(&standing.HighestRank()))
      ids.push_back(character.ID);
  }
  // The minimum of an empty range is undefined, so a player with no candidates gets no character
  // card.
  if (ids.empty()) return {};

  // The minimum below returns the first of equals, so the shuffle is what makes the choice among
  // them random.
  call.Random.Shuffle(ids);
  return {std::ranges::min(ids, {}, [&](const std::string& id) {
    const PlayerCharacter& character = roster.Characters.at(id);
    const auto& tiers = TiersOf(call.Title.Shop.CharacterTiers, character.CharacterRarity - 1);
    const bool isSoldOut = character.PurchaseCount >= std::ssize(tiers.prices) ||
                           call.Title.Levels.IsMaxCharacterLevel(character);
    // Pairs compare from the left and false sorts before true: a locked character that can be
    // bought comes before an unlocked one, and both before a sold-out one.
    return std::pair(isSoldOut, character.Unlocked());
  })};
}

/// A card that has left the title data since it was drawn is left out.
void Shelves::AddCards(StoresData& contents) const {
  const TitleData& title = call.Title;
  for (const std::string& id : state.Skills) {
    const auto* definition = title.Characters().GetAbility(id);
    const auto* skill = roster.Rules().FindSkill(Reward::GetCharacterIdFromSkillReward(id), id);
    if (!definition || !skill) continue;
    const CatalogItemPtr card =
        Card(id, CatalogItem::SKILL_ICON_KEY, TiersOf(title.Shop.SkillTiers, skill->SkillRarity),
             skill->PurchaseCount);
    card->DisplayName = definition->DisplayName;
    // A skill can reach its highest level with price tiers left. Zero makes the sale refuse it,
    // since a request buys at least one.
    if (title.Levels.IsMaxSkillLevel(*skill)) card->Remaining = 0;
    card->IsBadged = !skill->Unlocked() && !card->IsSoldOut();
    contents.SkillStore.push_back(card);
  }
  for (const std::string& id : state.Characters) {
    const auto* definition = title.Characters().GetCharacter(id);
    if (!definition) continue;
    const PlayerCharacter& character = roster.Characters.at(id);
    const CatalogItemPtr card =
        Card(id, CatalogItem::CHARACTER_ICON_KEY,
             TiersOf(title.Shop.CharacterTiers, character.CharacterRarity - 1), character.PurchaseCount);
    card->DisplayName = definition->Name;
    if (title.Levels.IsMaxCharacterLevel(character)) card->Remaining = 0;
    card->IsBadged = !character.Unlocked() && !card->IsSoldOut();
    contents.CharacterStore.push_back(card);
  }
}

/// The offers take turns, and each can be bought once in its turn. Once a turn's offer is bought, no earlier
/// turn's comes back, whatever this process's clock says.
void Shelves::AddOffer(StoresData& contents) const {
  const ShopTable& table = call.Title.Shop;
  const bool isStarterPack = StarterPackStart().has_value();
  // A turn that starts at or before the recorded one shows nothing: after a purchase in the turn
  // of hour 48, the next offer appears at hour 72 if turns last 24 hours. The starter pack is not
  // held back by this.
  if (table.Offers.empty() || (!isStarterPack && TurnStart() <= state.OfferBought)) return;

  const hours length(table.OfferHours);
  const auto starter = std::ranges::find(table.Offers, table.StarterPack, &CatalogItem::ItemID);
  // The period number picks the offer: with three offers of 24 hours, hour 100 is in period 4, and
  // 4 % 3 gives index 1.
  const CatalogItemPtr offer =
      Stocked(isStarterPack ? *starter : table.Offers[PeriodAt(call.Now, length) % table.Offers.size()], 1);
  offer->StartTime = OfferStart();
  offer->EndTime = offer->StartTime + length;
  offer->IsBadged = true;
  for (std::size_t i = 0; i < offer->ContentIDs.size(); ++i) {
    const std::string& id = offer->ContentIDs[i];
    if (IsChestContent(*offer, i)) contents.OfferGachaContents[id] = call.Title.Chests.at(id);
  }
  contents.SpecialOffer = offer;
  if (!offer->PurchaseID.empty()) contents.IAPIDs.push_back(offer->PurchaseID);
}

void Shelves::AddCostumes(StoresData& contents) const {
  for (const CharacterDatabaseElement& character : call.Title.Characters().GetAllCharacters()) {
    if (!character.Released) continue;
    for (const std::string& skinId : character.Skin_IDs) {
      // Colour 0 stands for owning the costume itself. An owned one stays listed with none
      // remaining, and costumes of locked characters are listed too, though the sale refuses them.
      const bool isOwned = roster.Characters.at(character.ID).OwnsColor(skinId, 0);
      contents.CostumeStore.push_back(
          Stocked({call.Title.Shop.CostumePrice, skinId, {skinId}, {1}}, isOwned ? 0 : 1));
    }
  }
}

}  // namespace tarvo
