#include "server/api/operations.h"

#include <algorithm>

namespace tarvo {
namespace {

using namespace operations;

constexpr bool SLOW = true;

template <Json (*Work)(Call&)>
Json Reads(const Request& request) {
  return request.Read(Work);
}

template <Json (*Work)(Call&)>
Json Changes(const Request& request) {
  return request.Change(Work);
}

constexpr Operation OPERATIONS[] = {
    {"LoginWithCustomId", LoginWithCustomId},
    {"LoginWithSocialAccount", LoginWithSocialAccount},
    {"LoginWithUsername", LoginWithUsername, SLOW},
    {"LoginWithEmail", LoginWithEmail, SLOW},
    {"RegisterAccount", RegisterAccount, SLOW},
    {"AddUsernamePassword", AddUsernamePassword, SLOW},
    {"LinkCustomId", Changes<LinkCustomId>},
    {"LinkSocialAccount", Changes<LinkSocialAccount>},
    {"GetChatToken", GetChatToken},
    {"GetAccountInfo", Reads<GetAccountInfo>},
    {"UpdateDisplayName", Changes<UpdateDisplayName>},
    {"GetCombinedInfo", Reads<GetCombinedInfo>},
    {"GetUserData", Reads<GetUserData>},
    {"GetUserReadOnlyData", Reads<GetUserReadOnlyData>},
    {"UpdateUserData", Changes<UpdateUserData>},
    {"GetPlayerStatistics", Reads<GetPlayerStatistics>},
    {"GetPlayerSegments", Reads<GetPlayerSegments>},
    {"GetFriendsList", Reads<GetFriendsList>},
    {"WritePlayerEvent", Changes<WritePlayerEvent>},
    {"GetLeaderboard", Reads<GetLeaderboard>},
    {"GetFriendLeaderboard", Reads<GetFriendLeaderboard>},
    {"GetLeaderboardAroundPlayer", Reads<GetLeaderboardAroundPlayer>},
    {"GetTime", GetTime},
    {"GetTitleData", Reads<GetTitleData>},
    {"GetTitleNews", Reads<GetTitleNews>},
    {"GetCatalogItems", Reads<GetCatalogItems>},
    {"StartPurchase", Reads<StartPurchase>},
    {"ExecuteCloudScript", ExecuteCloudScript},
};

}  // namespace

const Operation* FindOperation(std::string_view name) {
  const Operation* found = std::ranges::find(OPERATIONS, name, &Operation::Name);
  return found == std::end(OPERATIONS) ? nullptr : found;
}

}  // namespace tarvo
