#pragma once

// The operations of POST /v1/<Operation>, by the file that holds them. docs/api.md describes each, and the
// table in operations.cpp names them. One that takes a `Call` runs in a logged-in player's transaction.

#include "server/api/request.h"

namespace tarvo {

/// Each kind of work has its own workers, so that a queue of one kind holds up no other: a password that is
/// checked has its own apart from one that is set, so that a flood of registrations holds up no log-in.
enum class Lane { Reading, Writing, Password, NewPassword };

struct Operation {
  std::string_view Name;
  Json (*Run)(const Request&);
  Lane RunsIn = Lane::Writing;
};

const Operation* FindOperation(std::string_view name);

namespace operations {

// accounts/login_operations.cpp
Json LoginWithCustomId(const Request& request);
Json LoginWithSocialAccount(const Request& request);
Json LoginWithUsername(const Request& request);
Json LoginWithEmail(const Request& request);
Json RegisterAccount(const Request& request);
Json AddUsernamePassword(const Request& request);
Json LinkCustomId(Call& call);
Json LinkSocialAccount(Call& call);
Json GetChatToken(const Request& request);

// accounts/player_operations.cpp
Json GetAccountInfo(Call& call);
Json UpdateDisplayName(Call& call);
Json GetCombinedInfo(Call& call);
Json GetUserData(Call& call);
Json GetUserReadOnlyData(Call& call);
Json UpdateUserData(Call& call);
Json GetPlayerStatistics(Call& call);
Json GetPlayerSegments(Call& call);
Json GetFriendsList(Call& call);
Json WritePlayerEvent(Call& call);

// accounts/leaderboard_operations.cpp
Json GetLeaderboard(Call& call);
Json GetFriendLeaderboard(Call& call);
Json GetLeaderboardAroundPlayer(Call& call);

// title/title_operations.cpp
Json GetTime(const Request& request);
Json GetTitleData(Call& call);
Json GetTitleNews(Call& call);

// shop/catalog_operations.cpp
Json GetCatalogItems(Call& call);
Json PurchaseItem(Call& call);
Json StartPurchase(Call& call);
Json PayForPurchase(Call& call);
Json ConfirmPurchase(Call& call);
Json AddUserVirtualCurrency(Call& call);

// match/match_operations.cpp
Json Matchmake(const Request& request);

// functions/cloud_functions.cpp
Json ExecuteCloudScript(const Request& request);

}  // namespace operations
}  // namespace tarvo
