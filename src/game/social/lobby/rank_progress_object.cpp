/*
 * Fills one rank's element for the lobby carousel and plays one rank effect at a time beside it.
 * Configure copies the rank, sets the texts and hooks OnScrollDeltaUpdate to the scroll handler on
 * the same node, if there is one. From then on the scroll distance decides what is drawn and what
 * takes taps, and the click handlers raise their events with the copied rank.
 */
#include "game/social/lobby/rank_progress_object.h"

#include <fmt/core.h>

#include "engine/text/label.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"
#include "game/battle/widgets/rank_icon.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/widgets/scrolling/scroll_element_handler.h"

namespace tarvo {
namespace {

const RegisterComponent<RankProgressObject> REGISTRATION("RankProgressObject");
const RegisterComponent<RankParticlesContainer> PARTICLES("RankParticlesContainer");

}  // namespace

void RankProgressObject::Describe(Fields& fields) {
  fields.Required("RankIconObject", RankIconObject);
  fields.Optional("progressDecoration", progressDecoration);
  fields.Required("PlayerRankProgressText", PlayerRankProgressText);
  fields.Required("RankRangeText", RankRangeText);
  fields.Optional("renderObjects", renderObjects);
  fields.Optional("rewardButton", rewardButton);
  fields.Optional("rankIcon", rankIcon);
  fields.Handler("OnRankRewardClicked", &RankProgressObject::OnRankRewardClicked);
  fields.Handler("OnRankIconClicked", &RankProgressObject::OnRankIconClicked);
}

bool RankProgressObject::Configure(const tarvocore::PvpRank& rank, int playerPoints,
                                   const std::string& playerRankId) {
  // A copy is kept because the click events pass the rank on long after this call, when the
  // caller's reference may be gone.
  configuredRank = rank;
  RankIconObject->Configure(&rank, /*enableVFX=*/true);
  const DateTime now = TimeManager::instance()->ServerUtcNow();
  const tarvocore::PvpRank* next = rank.Next();
  // The upper bound is shown only for a higher rank that is already unlocked. With Min 400 and a
  // next Min of 800 the range reads "400 - 800", or "400+" while the next rank is locked.
  const bool isBounded = next && next->index > rank.index && next->IsUnlocked(now);

  const bool isPlayers = rank.Id == playerRankId;
  if (progressDecoration) progressDecoration->SetActive(isPlayers);
  PlayerRankProgressText->GetNode().SetActive(isPlayers);
  RankRangeText->GetNode().SetActive(!isPlayers);
  if (isPlayers) {
    PlayerRankProgressText->SetText(isBounded ? fmt::format("{} / {}", playerPoints, next->Min)
                                              : std::to_string(playerPoints));
  } else {
    RankRangeText->SetText(isBounded ? fmt::format("{} - {}", rank.Min, next->Min)
                                     : fmt::format("{}+", rank.Min));
  }
  if (auto* handler = GetNode().Get<ScrollElementHandler>()) {
    handler->CallbackOnDeltaUpdate.Subscribe(this, &RankProgressObject::OnScrollDeltaUpdate);
  }
  // This has to follow the block above, which may have just switched the range text on.
  if (!rank.IsUnlocked(now)) {
    RankRangeText->GetNode().SetActive(false);
    for (const auto& part : renderObjects) {
      if (auto* image = part ? part->Get<Image>() : nullptr) image->SetColor(RankIconObject->LockedTint);
    }
  }
  return isPlayers;
}

void RankProgressObject::OnScrollDeltaUpdate(float delta, int /*sign*/) {
  // A delta of 4 hides the parts and leaves the buttons as they were; 2 shows them without taps;
  // 0.5 or less shows them and takes taps.
  if (delta > HIDE_THRESHOLD) {
    for (const auto& part : renderObjects) {
      if (part) part->SetActive(false);
    }
    return;
  }
  for (const auto& part : renderObjects) {
    if (part) part->SetActive(true);
  }
  const bool reacts = delta <= DISABLE_THRESHOLD;
  if (rewardButton) rewardButton->SetInteractable(reacts);
  if (rankIcon) rankIcon->SetEnabled(reacts);
}

void RankProgressObject::OnRankRewardClicked() {
  if (onRankRewardClicked.HasSubscribers()) onRankRewardClicked(configuredRank);
}

void RankProgressObject::OnRankIconClicked() {
  if (onRankIconClicked.HasSubscribers()) onRankIconClicked(configuredRank);
}

void RankParticlesContainer::Describe(Fields& fields) {
  fields.Required("spawnContainer", spawnContainer);
  fields.Optional("rankParticles", rankParticles);
}

void RankParticlesContainer::ShowParticle(int rankIndex) {
  // The check comes before HideParticles, so a rank without an effect leaves the running one in
  // place.
  if (rankIndex < 0 || rankIndex >= std::ssize(rankParticles) || !rankParticles[rankIndex]) return;
  HideParticles();
  currentSpark = Instantiate(*rankParticles[rankIndex], spawnContainer.Get());
}

void RankParticlesContainer::HideParticles() {
  if (currentSpark) currentSpark->Destroy();
  // Clearing the handle makes a second call do nothing.
  currentSpark = {};
}

}  // namespace tarvo
