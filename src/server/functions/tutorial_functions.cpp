// What the tutorial hands out: a chest at each of its milestones and the starter pack at its end. Each is
// given once, whatever the game asks and however often.
#include "server/functions/chests.h"
#include "server/functions/cloud_functions.h"
#include "server/shop/shelves.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;

/// Internal data: the rewards of each milestone chest that the player has opened, by the chest's name.
constexpr std::string_view OPENED_CHESTS_KEY = "TutorialChests";

/// The first call opens the chest and keeps what it gave; later ones show the same rewards, claimed.
Json OpenMilestoneChest(Call& call, std::string_view milestone) {
  auto opened =
      call.Caller.Load<std::map<std::string, std::vector<Reward>>>(DataScope::Internal, OPENED_CHESTS_KEY);
  if (const auto found = opened.find(std::string(milestone)); found != opened.end()) {
    return ToJson(TutorialChestData{.Rewards = found->second, .AlreadyClaimed = true});
  }
  const GachaDefinition& chest =
      call.Title.Chests.at(call.Title.NewPlayer.TutorialChests.at(std::string(milestone)));
  std::vector<Reward> rewards = OpenChest(call, chest);
  opened.emplace(milestone, rewards);
  call.Caller.Save(DataScope::Internal, OPENED_CHESTS_KEY, opened);
  return ToJson(TutorialChestData{.Rewards = std::move(rewards), .AlreadyClaimed = false});
}

}  // namespace

Json GetTutorialCompleteGacha(Call& call) {
  return OpenMilestoneChest(call, TUTORIAL_COMPLETE_CHEST);
}

Json GetTutorialSkillUpgradeGacha(Call& call) {
  return OpenMilestoneChest(call, UPGRADE_SKILL_CHEST);
}

Json ActivateStarterPack(Call& call) {
  const bool isNew = !call.Caller.Text(DataScope::Internal, STARTER_PACK_ACTIVATED_KEY);
  if (isNew) call.Caller.Save(DataScope::Internal, STARTER_PACK_ACTIVATED_KEY, call.Now);
  return Json::Object({{"Activated", isNew}});
}

}  // namespace tarvo::functions
