/*
 * Decides whether a skill may level up, asks the player about missing fragments or currency, and
 * applies an approved step locally before the backend hears of it. The checks run in the order
 * ownership, maximum level, fragments, currency, and the first refusal skips the rest.
 * CreatingRequest blocks a second level-up while popups are open. An approved step lands in
 * PendingRequests, and enabling the component lets Update send it later.
 */
#include "game/backend/skills/skill_level_up_manager.h"

#include "base/log.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<SkillLevelUpManager> REGISTRATION("SkillLevelUpManager");

using tarvocore::SkillLevelDefinition;

constexpr const char* FRAGMENTS_HEADER = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_NOTENOUGHFRAGMENTS";
constexpr const char* OK_LABEL = "IDS_TARVO_D01_UI_SYSTEMS_BTN_OK";

void OfferTheShop() {
  const auto openShop = [] {
    // Evaluated when the player accepts: before the main tutorial is completed, or with no shop
    // set, accepting opens nothing.
    if (!TutorialState::instance()->HasCompletedMainTutorial()) return;
    if (SkillLevelUpManager::OpenSkillShop) SkillLevelUpManager::OpenSkillShop();
  };
  UIManager::instance()->ShowYesNoPopup(
      FRAGMENTS_HEADER, "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHFRAGMENTS_LEVELUP",
      "IDS_TARVO_D01_GENERIC_GO_NOW", openShop, "IDS_TARVO_D01_GENERIC_LATER");
}

}  // namespace

void SkillLevelUpManager::Describe(Fields& fields) {
  fields.Optional("TimeBetweenAutoUpdates", TimeBetweenAutoUpdates);
  fields.Optional("Verbose", Verbose);
}

std::optional<std::string> SkillLevelUpManager::GetParameterValue(const std::string& parameter) {
  if (parameter != "BLANKFRAGMENTS") return std::nullopt;
  return std::to_string(BlankFragmentsToUse);
}

void SkillLevelUpManager::LevelUpSkill(std::string characterId, std::string skillId,
                                       LevelUpResult levelUpResult) {
  if (Busy()) return CallIfSet(levelUpResult, false, false);
  StartRoutine(CheckAndLevelUp(std::move(characterId), std::move(skillId), std::move(levelUpResult)));
}

Routine SkillLevelUpManager::CheckAndLevelUp(std::string characterId, std::string skillId,
                                             LevelUpResult levelUpResult) {
  CreatingRequest = true;
  const auto player = PlayFabUserData::instance();
  // Looks the skill up afresh at each use, since its record may be replaced while a check is
  // suspended; a pointer kept across a co_await could dangle.
  const auto findSkill = [&] { return player->OwnedCollection().FindSkill(characterId, skillId); };

  // Ownership is tested first, so the skill is dereferenced only when it was found, and the
  // maximum-level popup appears only for an owned skill.
  bool mayLevelUp = player->Characters.contains(characterId) && findSkill() && CheckNotMaxLevel(*findSkill());
  if (mayLevelUp) co_await CheckFragments(*findSkill(), mayLevelUp);
  if (mayLevelUp && findSkill()) co_await CheckCurrency(*findSkill(), mayLevelUp);
  mayLevelUp = mayLevelUp && findSkill();

  const bool characterLeveledUp = mayLevelUp && CreateRequest(characterId, *findSkill());
  if (Verbose)
    Log::Info("Tarvo.SkillLevelUpManager.LevelUpSkill. {}: {}", skillId, mayLevelUp ? "queued" : "refused");
  // Runs before CreatingRequest is cleared, so a LevelUpSkill call made from inside this callback
  // is refused with false, false.
  CallIfSet(levelUpResult, mayLevelUp, characterLeveledUp);
  CreatingRequest = false;
}

bool SkillLevelUpManager::CheckNotMaxLevel(const Skill& skill) {
  if (!GameData::Levels().IsMaxSkillLevel(skill)) return true;
  UIManager::instance()->ShowMessagePopup("IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_MAXLEVEL",
                                          "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_MAXLEVEL", OK_LABEL);
  return false;
}

// With 50 fragments needed and 30 held, the shortfall is 20: a stock of 15 blank fragments leads
// to the shop, one of 25 to the offer to fill the gap with them. isEnough is false by then and
// turns true only if the player accepts.
Routine SkillLevelUpManager::CheckFragments(Skill skill, bool& isEnough) {
  const SkillLevelDefinition step = GameData::Levels().GetSkillLevelDefinition(skill);
  const int shortfall = step.FragmentsNeeded - skill.SkillFragments;
  isEnough = shortfall <= 0;
  if (isEnough) co_return;

  if (step.Level == 0) {
    UIManager::instance()->ShowMessagePopup(
        FRAGMENTS_HEADER, "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHFRAGMENTS_UNLOCK", OK_LABEL);
  } else if (PlayFabUserData::instance()->BlankFragments() < shortfall) {
    OfferTheShop();
  } else {
    bool isAffordable = false;
    // Currency comes before the offer, so that nobody is asked to spend blank fragments on a step
    // they cannot pay for.
    co_await CheckCurrency(skill, isAffordable);
    if (isAffordable) co_await OfferBlankFragments(shortfall, isEnough);
  }
}

Routine SkillLevelUpManager::OfferBlankFragments(int shortfall, bool& isAccepted) {
  // Must be set before TranslateTerm, which receives this object as the source of the message's
  // parameter.
  BlankFragmentsToUse = shortfall;
  const Answer<> yes;
  const PopupRequest question = {.Title = FRAGMENTS_HEADER,
                                 .Message = UIManager::TranslateTerm(
                                     "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_NOTENOUGHFRAGMENTS_WILDCARD", this),
                                 .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_YES", yes},
                                 .Cancel = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_NO"}};
  co_await UIManager::RunGenericPopup(question);
  isAccepted = yes.HasArrived();
}

// A cost of 500 against a balance of 420 asks ConvertCurrency for 80. Success answers true,
// failure and cancelling both answer false; until one of the three callbacks runs, the routine
// stays suspended.
Routine SkillLevelUpManager::CheckCurrency(Skill skill, bool& isAffordable) {
  const int cost = GameData::Levels().GetSkillLevelDefinition(skill).SoftCurrencyNeeded;
  const int shortfall = cost - PlayFabUserData::instance()->SoftCurrency();
  isAffordable = shortfall <= 0;
  if (isAffordable || !ConvertCurrency) co_return;

  const Answer<bool> converted;
  const auto refuse = [converted] { converted(false); };
  ConvertCurrency(
      tarvocore::SoftCurrencyPlayFabKey, shortfall, [converted] { converted(true); }, refuse, refuse);
  isAffordable = co_await converted;
}

bool SkillLevelUpManager::CreateRequest(const std::string& characterId, const Skill& skill) {
  const auto player = PlayFabUserData::instance();
  const tarvocore::Collection collection = player->OwnedCollection();
  // Priced before anything changes, so that the amounts deducted, applied and queued all come from
  // one request.
  const Request request = collection.PriceSkillLevelUp(characterId, skill);
  player->AddAmountOfCurrency(tarvocore::SoftCurrencyPlayFabKey, -request.CurrencySpent, true);
  player->AddAmountOfCurrency(tarvocore::BlankFragmentsPlayFabKey, -request.BlankFragmentsSpent, false);
  const bool characterLeveledUp = collection.ApplySkillLevelUp(request);

  PendingRequests.push_back(request);
  // Each new step restarts the quiet time, so a quick series of level-ups leaves as one batch.
  // Update switches the component off when idle, hence the switch on below.
  TimeSinceLastUpdate = 0;
  SetEnabled(true);

  const auto events = TarvoEvent::instance();
  events->LogLevelUpSkill(characterId, skill.SkillDatabaseID, skill.SkillLevel);
  events->LogPurchaseItem(fmt::format("{}_{}_LevelUp", characterId, skill.SkillDatabaseID), "LevelUp",
                          tarvocore::SoftCurrencyPlayFabKey, request.CurrencySpent, player->CurrentRank);
  return characterLeveledUp;
}

}  // namespace tarvo
