/*
 * Dresses a prize-wheel boat and plays its end. Configure reduces the rewards to one for each
 * display kind, picks the slot layout with that many places, fills it with cloned models and adds
 * the rarity effect. OpenBoat swaps that effect for the opening one and sets two times, which
 * Update then watches: one hides the rewards, the other disables the component. BoatFinished reads
 * that disabled state, so Configure comes first, then OpenBoat, and the owner waits for
 * BoatFinished.
 */
#include "game/shop/wheel/fortune_wheel_boat.h"

#include "core/data/character_database.h"
#include "engine/particles/particle_system.h"
#include "game/backend/game_data.h"

namespace tarvo {
namespace {

using tarvocore::Reward;

const RegisterComponent<FortuneWheelBoat> REGISTRATION("FortuneWheelBoat");

/// Rewards that show as themselves.
constexpr std::string_view OWN_KIND_IDS[] = {"GD", "GM", "TK"};
constexpr std::string_view FIGHTER_FRAGMENTS_ID = "BF";

// An unlisted rarity ranks 0, below "Common", so any listed one replaces it in GroupRewards.
int Priority(const std::string& rarity) {
  const auto found = FortuneWheelBoat::RarityPriority.find(rarity);
  return found == FortuneWheelBoat::RarityPriority.end() ? 0 : found->second;
}

// Keeps the child's own scale and clears only its position and rotation, so a model sits exactly
// on its slot at the size it was made.
void PlaceAtOrigin(Node& child, Node& parent) {
  child.SetParent(&parent, Keep::Local);
  child.SetLocalPosition(Vec3(0));
  child.SetLocalRotation(Quat(1, 0, 0, 0));
}

float Now() {
  return static_cast<float>(Time::Elapsed());
}

}  // namespace

const std::map<std::string, int, std::less<>> FortuneWheelBoat::RarityPriority = {
    {"Common", 1}, {"Rare", 2}, {"Epic", 3}, {"Legendary", 4}};

int FortuneWheelBoat::RewardGroup::NumberOfRewards() const {
  return RewardContainer ? RewardContainer->ChildCount() : 0;
}

void FortuneWheelBoat::RewardGroup::Describe(Fields& fields) {
  fields.Required("RewardContainer", RewardContainer);
}

void FortuneWheelBoat::RarityObject::Describe(Fields& fields) {
  fields.Optional("RarityName", RarityName);
  fields.Required("RarityModel", RarityModel);
}

void FortuneWheelBoat::RewardRarityObjects::Describe(Fields& fields) {
  fields.Optional("ObjectId", ObjectId);
  fields.Optional("RarityObects", RarityObects);
}

void FortuneWheelBoat::Describe(Fields& fields) {
  fields.Optional("VFXHook", VFXHook);
  fields.Optional("TimeToDisableObjects", TimeToDisableObjects);
  fields.Optional("RewardGroups", RewardGroups);
  fields.Optional("RewardObjects", RewardObjects);
}

// The order of the tests decides. The ids that stand for themselves go first, so "GM" gives "GM".
// Fighter fragments and known characters give "CH". Only then is "_col" looked for, anywhere in
// the id, and whatever is left counts as a skin.
std::string FortuneWheelBoat::GetSearchId(const std::string& rewardId,
                                          const tarvocore::CharacterDatabase& characters) {
  if (std::ranges::count(OWN_KIND_IDS, rewardId) > 0) return rewardId;
  if (rewardId == FIGHTER_FRAGMENTS_ID || characters.ContainsCharacter(rewardId)) return CHARACTEROBJECTSID;
  if (rewardId.find(COLORSREWARDSUFFIX) != std::string::npos) return COLORSOBJECTSID;
  return SKINSOBJECTSID;
}

std::vector<Reward> FortuneWheelBoat::GroupRewards(const std::vector<Reward>& rewards,
                                                   const tarvocore::CharacterDatabase& characters) {
  std::vector<std::string> kinds;
  std::vector<Reward> groups;
  for (const Reward& reward : rewards) {
    const std::string kind = GetSearchId(reward.RewardId, characters);
    const auto found = std::ranges::find(kinds, kind);
    if (found == kinds.end()) {
      kinds.push_back(kind);
      groups.push_back(reward.Clone());
      continue;
    }
    // kinds and groups grow together, so the position of a kind in one is the position of its
    // reward in the other.
    Reward& group = groups[found - kinds.begin()];
    // For GD Common, GM Rare, GD Epic the result is GD Epic, GM Rare: the better reward takes over
    // the place its kind already had. The strict comparison leaves the earlier one in place on a
    // tie.
    if (Priority(reward.Rarity) > Priority(group.Rarity)) group = reward.Clone();
  }
  return groups;
}

// Not a mere lookup: each successful call creates a new node, which the caller has to place. An
// entry without a model is passed over and the search goes on.
Node* FortuneWheelBoat::GetRarityObject(std::string_view objectId, std::string_view rarity) {
  for (const RewardRarityObjects& kind : RewardObjects) {
    if (kind.ObjectId != objectId) continue;
    for (const RarityObject& model : kind.RarityObects) {
      if (model.RarityName == rarity && model.RarityModel) return &Instantiate(*model.RarityModel);
    }
  }
  return nullptr;
}

Node* FortuneWheelBoat::GetRewardObject(const Reward& reward) {
  return GetRarityObject(GetSearchId(reward.RewardId, GameData::CharacterDB()), reward.Rarity);
}

void FortuneWheelBoat::Configure(const std::vector<Reward>& rewards, const std::string& rarity) {
  BoatRarity = rarity;
  const std::vector<Reward> groups = GroupRewards(rewards, GameData::CharacterDB());
  for (RewardGroup& layout : RewardGroups) {
    if (!layout.RewardContainer) continue;
    // Five rewards of three kinds use the layout with three slots; the others are hidden. If no
    // layout fits, the boat shows no rewards and BoatRewardGroup stays as it was.
    const bool fits = layout.NumberOfRewards() == std::ssize(groups);
    layout.RewardContainer->SetActive(fits);
    if (!fits) continue;
    for (std::size_t i = 0; i < groups.size(); ++i) {
      // The model goes under the slot, not under the container, so the number of slots stays the
      // same. A reward without a model leaves its slot empty.
      if (Node* model = GetRewardObject(groups[i])) PlaceAtOrigin(*model, layout.RewardContainer->Child(i));
    }
    BoatRewardGroup = layout.RewardContainer;
  }
  if (Node* effect = GetRarityObject(VFXOBJECTSID, BoatRarity)) {
    PlaceAtOrigin(*effect, Hook());
    BoatVFX = *effect;
  }
}

void FortuneWheelBoat::OpenBoat() {
  if (BoatVFX) BoatVFX->SetActive(false);
  float length = 0;
  if (Node* effect = GetRarityObject(OPENVFXOBJECTSID, BoatRarity)) {
    PlaceAtOrigin(*effect, Hook());
    length = ParticleSystem::LongestDuration(*effect);
  }
  // Without an opening effect the length is 0 and the boat finishes on a following update, so
  // nobody waits for it in vain.
  ParticleEndTime = Now() + length;
  DisableObjectsTime = Now() + TimeToDisableObjects;
  Opened = true;
}

void FortuneWheelBoat::Update() {
  if (!Opened) return;
  // With TimeToDisableObjects at 1 and an effect of 3 seconds, the rewards vanish after 1 second
  // and the boat finishes after 3.
  if (Now() > DisableObjectsTime) HideRewardGroup();
  if (Now() > ParticleEndTime) {
    SetEnabled(false);
    // Needed when the effect is shorter than TimeToDisableObjects, because this may be the last
    // update the boat gets.
    HideRewardGroup();
  }
}

void FortuneWheelBoat::HideRewardGroup() {
  if (BoatRewardGroup) BoatRewardGroup->SetActive(false);
}

}  // namespace tarvo
