/*
 * Fills a name, a points label and an optional rank icon from a given record, or from the local
 * player if there is none. When a record and the local player are both present, it can also report
 * the gap between their points.
 */
#include "game/battle/results/rank_info_component.h"

#include "core/data/pvp_rank.h"
#include "engine/text/label.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/widgets/rank_icon.h"

namespace tarvo {
namespace {

const RegisterComponent<RankInfoComponent> REGISTRATION("RankInfoComponent");

void LogMatchFound(const PlayFabUserData& player, int opponentPoints) {
  const auto* rank = player.CurrentRankData();
  if (!rank) return;
  // Here the local points are counted from the rank's minimum: with a minimum of 1000, 50 points
  // and an opponent at 1020, the difference is 30. An opponent who is ahead gives a negative
  // number and is not reported.
  const int difference = rank->Min + player.Points - opponentPoints;
  if (difference >= 0) TarvoEvent::instance()->LogMatchFound(rank->Id, player.Points, difference);
}

}  // namespace

void RankInfoComponent::Describe(Fields& fields) {
  fields.Required("rankNameText", rankNameText);
  fields.Required("rankAmount", rankAmount);
  fields.Optional("rankIcon", rankIcon);
}

void RankInfoComponent::SetupRankInfo(const std::optional<BattleParameters::UserInfo>& userInfo,
                                      bool logMatchmakeEvent) {
  const auto player = PlayFabUserData::instance();
  if (!userInfo && !player) return;
  // Before the account data has arrived, a default `AccountInfo` supplies the name.
  rankNameText->SetText(userInfo ? userInfo->DisplayId
                                 : player->UserAccountInfo.value_or(tarvocore::AccountInfo()).DisplayName);
  rankAmount->SetText(std::to_string(userInfo ? userInfo->RankPoints : player->Points));
  if (rankIcon) rankIcon->Configure(userInfo ? userInfo->Rank : player->CurrentRankData(), false);
  if (userInfo && player && logMatchmakeEvent) LogMatchFound(*player, userInfo->RankPoints);
}

}  // namespace tarvo
