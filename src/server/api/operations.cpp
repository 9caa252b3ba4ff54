/*
 * Binds the name in an API path to the function that carries it out and to the queue it waits in.
 * Work that needs a logged-in player's transaction is wrapped in a small adapter that opens a
 * reading or a changing one through `Request`. The other functions are listed bare and receive the
 * `Request` itself. Look-up walks the constant table, so nothing has to be registered at start-up.
 */
#include "server/api/operations.h"

#include <algorithm>

namespace tarvo {
namespace {

using namespace operations;

// `Work` is a template argument rather than a captured value, so each instantiation is a plain
// function whose address fits `Operation::Run`.
template <Json (*Work)(Call&)>
Json Reads(const Request& request) {
  return request.Read(Work);
}

// Through `Change`, the operation demands a usable request id, and a resend gets the kept answer.
template <Json (*Work)(Call&)>
Json Changes(const Request& request) {
  return request.Change(Work);
}

// An entry that names no lane runs in `Lane::Writing`.
constexpr Operation OPERATIONS[] = {
    {"LoginWithCustomId", LoginWithCustomId},
    {"LoginWithSocialAccount", LoginWithSocialAccount},
    {"LoginWithUsername", LoginWithUsername, Lane::Password},
    {"LoginWithEmail", LoginWithEmail, Lane::Password},
    {"RegisterAccount", RegisterAccount, Lane::NewPassword},
    {"AddUsernamePassword", AddUsernamePassword, Lane::NewPassword},
    {"LinkCustomId", Changes<LinkCustomId>},
    {"LinkSocialAccount", Changes<LinkSocialAccount>},
    {"GetChatToken", GetChatToken},
    {"Matchmake", Matchmake},
    {"GetAccountInfo", Reads<GetAccountInfo>, Lane::Reading},
    {"UpdateDisplayName", Changes<UpdateDisplayName>},
    {"GetCombinedInfo", Reads<GetCombinedInfo>, Lane::Reading},
    {"GetUserData", Reads<GetUserData>, Lane::Reading},
    {"GetUserReadOnlyData", Reads<GetUserReadOnlyData>, Lane::Reading},
    {"UpdateUserData", Changes<UpdateUserData>},
    {"GetPlayerStatistics", Reads<GetPlayerStatistics>, Lane::Reading},
    {"GetPlayerSegments", Reads<GetPlayerSegments>, Lane::Reading},
    {"GetFriendsList", Reads<GetFriendsList>, Lane::Reading},
    {"WritePlayerEvent", Changes<WritePlayerEvent>},
    {"GetLeaderboard", Reads<GetLeaderboard>, Lane::Reading},
    {"GetFriendLeaderboard", Reads<GetFriendLeaderboard>, Lane::Reading},
    {"GetLeaderboardAroundPlayer", Reads<GetLeaderboardAroundPlayer>, Lane::Reading},
    {"GetTime", GetTime, Lane::Reading},
    {"GetTitleData", Reads<GetTitleData>, Lane::Reading},
    {"GetTitleNews", Reads<GetTitleNews>, Lane::Reading},
    {"GetCatalogItems", Reads<GetCatalogItems>, Lane::Reading},
    {"PurchaseItem", Changes<PurchaseItem>},
    {"StartPurchase", Changes<StartPurchase>},
    {"PayForPurchase", Changes<PayForPurchase>},
    {"ConfirmPurchase", Changes<ConfirmPurchase>},
    {"AddUserVirtualCurrency", Changes<AddUserVirtualCurrency>},
    {"ExecuteCloudScript", ExecuteCloudScript},
};

}  // namespace

const Operation* FindOperation(std::string_view name) {
  // The match is exact, case included. The result points into the constant table, so it stays
  // valid.
  const Operation* found = std::ranges::find(OPERATIONS, name, &Operation::Name);
  return found == std::end(OPERATIONS) ? nullptr : found;
}

}  // namespace tarvo
