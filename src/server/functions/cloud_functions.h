#pragma once

// The cloud functions, by the file that holds them. docs/api.md describes each, and the table in
// cloud_functions.cpp names them. A function refuses by throwing an `ApiError`, which undoes its changes and
// reaches the game as a script error. A busy change may also have a draft (`Request::Draft`), which works
// it out before the writer's turn.

#include "server/api/request.h"

namespace tarvo::functions {

// title/title_operations.cpp
Json GetUpdatedTitleData(Call& call);

// profile_functions.cpp
Json GetPlayerData(Call& call);
Json GetPlayerProfileData(Call& call);
Json UpdateMaxDamageDone(Call& call);
Json SetStartingMMR(Call& call);
Json FinishTutorialMatch(Call& call);
Json GetSeasonEndResult(Call& call);
Json GetSeasonEndGachaDefinitions(Call& call);

// friend_functions.cpp
Json RequestFriend(Call& call);
Json AcceptFriendRequest(Call& call);
Json RejectFriendRequest(Call& call);
Json CancelFriendRequest(Call& call);
Json RemoveFriend(Call& call);
Json AddOfflineMessage(Call& call);
Json StoreRecentMessages(Call& call);

// character_functions.cpp
Json InitializePlayerCharacters(Call& call);
Json SetCharacterData(Call& call);
Json LevelUpSkills(Call& call);
Json LevelUpCharacter(Call& call);
Json GrantGiftItems(Call& call);

// tour_functions.cpp
Json GetActiveTours(Call& call);
Json ReplaceActiveTour(Call& call);
Request::Drafted DraftReplaceActiveTour(Call& snapshot);
Json StartTourStage(Call& call);
Json FinishTourStage(Call& call);
Json GetNextRewards(Call& call);

// shop/shop_functions.cpp
Json GetShopContents(Call& call);
Json MakePurchase(Call& call);
Json ConvertCurrency(Call& call);

// shop/real_money_functions.cpp
Json GetStoreKey(Call& call);
Json RedeemStoreReceipt(Call& call);
Json CheckRealMoneyPendingPurchases(Call& call);
Json GetRealMoneyPendingPurchases(Call& call);

// fortune_wheel_functions.cpp
Json FortuneWheelIsOpen(Call& call);
Json FortuneWheelGet(Call& call);
Json FortuneWheelConsumeSpin(Call& call);
Json FortuneWheelPurchaseRefresh(Call& call);

// tutorial_functions.cpp
Json GetTutorialCompleteGacha(Call& call);
Json GetTutorialSkillUpgradeGacha(Call& call);
Json ActivateStarterPack(Call& call);

}  // namespace tarvo::functions
