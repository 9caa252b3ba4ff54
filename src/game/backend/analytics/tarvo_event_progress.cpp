/*
 * Turns progress, rewards and spending into named events with text attributes, all of which leave
 * through Send. The methods keep no state of their own and do not touch the timers, counters or
 * samples of TarvoEvent, so they can be called in any order. The values come from the caller,
 * apart from the number of unlocked characters, which is read from the player's stored data.
 */
#include <fmt/core.h>

#include "core/progression/backend_keys.h"
#include "core/progression/world_tour.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "services/reporting.h"

namespace tarvo {
namespace {

using std::to_string;

void Send(std::string_view name, const EventAttributes& attributes) {
  AnalyticsService::TagEvent(name, attributes);
}

// Entries that exist but are not unlocked are not counted, and without a store the answer is 0.
int CountUnlockedCharacters() {
  const auto store = PlayFabUserData::instance();
  if (!store) return 0;
  return static_cast<int>(
      std::ranges::count_if(store->Characters, [](const auto& owned) { return owned.second.Unlocked(); }));
}

}  // namespace

void TarvoEvent::LogGachaOpened(Text rarity, Text source, Text rank) {
  Send("GachaOpened", {{"Rarity", rarity}, {"Source", source}, {"Rank", rank}});
}

void TarvoEvent::LogReceivedInGameCurrency(Text currencyCode, int amount, Text source, Text itemID) {
  Send("ReceivedCurrency",
       {{"Amount", to_string(amount)}, {"Currency", currencyCode}, {"Source", source}, {"ItemID", itemID}});
}

void TarvoEvent::CheckForReceivedCurrency(const std::vector<tarvocore::Reward>& rewards, Text rewardSource,
                                          Text itemID) {
  // Each matching reward sends its own event: 50 and 30 of one currency give two events, not one
  // of 80. Rewards with any other id are passed over, and an empty list sends nothing.
  for (const tarvocore::Reward& reward : rewards) {
    if (reward.RewardId == tarvocore::HardCurrencyPlayFabKey ||
        reward.RewardId == tarvocore::SoftCurrencyPlayFabKey) {
      LogReceivedInGameCurrency(reward.RewardId, reward.Amount, rewardSource, itemID);
    }
  }
}

void TarvoEvent::LogRankEvent(bool upDown, Text newRank) {
  Send("RankChanged", {{"UpOrDown", upDown ? "Up" : "Down"}, {"NewRank", newRank}});
}

void TarvoEvent::LogPlayerProfileScreen(bool isOwnProfile, bool isFriend) {
  Send("PlayerProfileScreen",
       {{"IsOwnProfile", TextOf(isOwnProfile)}, {"IsFriendProfile", TextOf(isFriend)}});
}

void TarvoEvent::LogPurchaseItem(Text itemID, Text storeID, Text currency, int price, Text rank) {
  Send("PurchaseItem", {{"ItemID", itemID},
                        {"StoreID", storeID},
                        {"Price", to_string(price)},
                        {"Currency", currency},
                        {"RankForLevelUp", rank}});
}

void TarvoEvent::LogPurchaseCurrency(Text itemID, Text itemName, double itemPrice, Text currency) {
  // The plain format writes the shortest text that reads back as the same number, so 4.99 stays
  // 4.99, where to_string would give 4.990000. The price in PurchaseItem is an int and needs no
  // such care.
  Send("PurchaseMoney", {{"ItemID", itemID},
                         {"ItemName", itemName},
                         {"ItemPrice", fmt::format("{}", itemPrice)},
                         {"Currency", currency}});
}

void TarvoEvent::LogTutorialEvent(Text eventName, int eventNumber) {
  // Name and number share one attribute: Intro and 3 become "Intro 3".
  Send("TutorialEvent", {{"Name", fmt::format("{} {}", eventName, eventNumber)}});
}

void TarvoEvent::LogWorldTourChanged(Text worldTourID, int cp) {
  Send("WorldTourChanged", {{"WorldTourID", worldTourID}, {"CP", to_string(cp)}});
}

void TarvoEvent::LogLevelUpSkill(Text charID, Text skillID, int skillLevel) {
  Send("LevelUpSkill", {{"CharacterID", charID}, {"SkillID", skillID}, {"Level", to_string(skillLevel)}});
}

void TarvoEvent::LogLevelUpCharacter(Text charID, int charLevel) {
  Send("LevelUpCharacter", {{"CharacterID", charID}, {"Level", to_string(charLevel)}});
}

void TarvoEvent::LogUnlockCharacter(Text charID) {
  // The count is taken at the moment of the call, so the store must already show the new character
  // as unlocked for it to be included.
  Send("UnlockCharacter",
       {{"CharacterID", charID}, {"CharactersUnlocked", to_string(CountUnlockedCharacters())}});
}

// The colour number is joined to the character's id, so colour 2 of two characters gives two
// different values; for an id of kai it is kai_2.
void TarvoEvent::LogUnlockCostume(Text characterId, Text skinId, int colorId, Text source) {
  Send("UnlockCostume", {{"CharacterID", characterId},
                         {"SkinID", skinId},
                         {"ColorID", fmt::format("{}_{}", characterId, colorId)},
                         {"ObtainedFrom", source}});
}

void TarvoEvent::LogWorldTourEventCompleted(int mpEarned, int totalMP) {
  // The caller supplies both the gain and the total. Nothing here adds one to the other, so
  // whether the total includes the gain is settled by the caller.
  Send("WorldTourEventCompleted",
       {{"MPEarned", to_string(mpEarned)}, {"PlayerCurrentMP", to_string(totalMP)}});
}

void TarvoEvent::LogSeasonEndEvent(int pointsAtSeasonEnd) {
  Send("SeasonEvent", {{"SeasonEndPoints", to_string(pointsAtSeasonEnd)}});
}

void TarvoEvent::LogMissonReplaced(tarvocore::WorldTourRefreshType refreshType, int cost) {
  // RefreshType carries the enumerator's name, so renaming an enumerator changes the reported
  // value.
  Send("MissonReplaced", {{"RefreshType", std::string(EnumName(refreshType))}, {"Cost", to_string(cost)}});
}

void TarvoEvent::LogImpression(Text displayname, Text itemId, Text source) {
  // Source is sent even when it is empty. The other two keys are absent when there is no text, so
  // a reader must expect an event with Source alone.
  Attributes attributes{{"Source", source}};
  if (!displayname.empty()) attributes["DisplayName"] = displayname;
  if (!itemId.empty()) attributes["ItemId"] = itemId;
  Send("Impression", attributes);
}

}  // namespace tarvo
