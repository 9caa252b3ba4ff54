#pragma once

#include "core/progression/collection.h"
#include "engine/localization/localization.h"
#include "game/shell/singleton.h"
#include "services/backend_client.h"

namespace tarvo {

/// Levels skills up on the device at once, after asking the player about any shortfall, and sends the steps
/// to the backend together when the player pauses. The backend's answer has the last word. It lives in the
/// boot scene for the whole run.
class SkillLevelUpManager : public Singleton<SkillLevelUpManager>, public ParameterProvider {
 public:
  using LevelUpResult = std::function<void(bool skillLeveledUp, bool characterLeveledUp)>;

  /// What a level-up asks of the shop, which sits above the player's data and fills these in (`Store`): its
  /// page of skills, for a player short of fragments, and the offer to buy a currency that the player lacks
  /// with another, which ends in one of its three callbacks. Unset, nothing opens and the offer is refused.
  static inline void (*OpenSkillShop)() = nullptr;
  static inline void (*ConvertCurrency)(const std::string& currency, int amount,
                                        std::function<void()> onSuccess, std::function<void()> onFail,
                                        std::function<void()> onCancel) = nullptr;

  std::function<void()> OnSkillLevelUpAutoRequestSuccess;
  std::function<void()> OnSkillLevelUpAutoRequestFailure;
  /// Real seconds of quiet before a batch leaves, and before a failed one leaves again.
  float TimeBetweenAutoUpdates = 3;
  bool Verbose = false;

  void Describe(Fields& fields) override;

  /// Answers once: inside the call, unless the player has to be asked.
  void LevelUpSkill(std::string characterId, std::string skillId, LevelUpResult levelUpResult);
  /// A batch is out.
  bool Validating() const { return !RequestsUnderEvaluation.empty(); }
  /// While it is, every level-up is refused.
  bool Busy() const { return Validating() || CreatingRequest; }

  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

 private:
  using Request = tarvocore::SkillLevelUpRequest;
  using Skill = tarvocore::PlayerCharacterSkill;

  /// A batch that the backend may have applied, although no answer came.
  struct UnansweredBatch {
    CloudScriptRequest Call;
    std::size_t Size = 0;
  };

  void Update() override;

  // The checks take the skill by value, because a reply may replace its record while a popup is open.
  Routine CheckAndLevelUp(std::string characterId, std::string skillId, LevelUpResult levelUpResult);
  static bool CheckNotMaxLevel(const Skill& skill);
  Routine CheckFragments(Skill skill, bool& isEnough);
  Routine OfferBlankFragments(int shortfall, bool& isAccepted);
  static Routine CheckCurrency(Skill skill, bool& isAffordable);
  /// Applies the step and queues it. True when the character gained a level.
  bool CreateRequest(const std::string& characterId, const Skill& skill);

  void SendLevelUpRequests(std::function<void()> onUpdateSuccess, std::function<void()> onUpdateFailure);
  void ApplyResponse(const tarvocore::SkillLevelUpResponse& response);
  void RequeueRequests();

  float TimeSinceLastUpdate = 0;
  int BlankFragmentsToUse = 0;
  bool CreatingRequest = false;
  std::vector<Request> PendingRequests;
  std::vector<Request> RequestsUnderEvaluation;
  std::optional<UnansweredBatch> unanswered;
};

}  // namespace tarvo
