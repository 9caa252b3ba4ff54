// The skills and progress of the description screen: the cards, the drawer, the peek card, upgrades and the
// character's fragments.

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/badges/badge_manager.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/effects/three_step_particle_move.h"
#include "game/battle/widgets/badge_component.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/characters/description/description_screen.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

// The two animator flags below are the only place this code keeps whether the drawer and the peek
// card are out. The toggles read the flag back, flip it and write it, so no separate member has to
// be kept in step.
constexpr const char* DRAWER_STATE = "IsDrawerOut";
constexpr const char* PEEK_STATE = "IsPeeking";
constexpr const char* MAX_LEVEL_TERM = "IDS_TARVO_D01_UI_CHARACTER_DESC_MAXLEVEL";
constexpr const char* INCREMENT_SOUND = "event:/UI/UI_RewardItemIncrementRapid";

// With no connectivity manager the game counts as online. A connection popup on display counts as
// offline even while the connection itself is up, so the fragment count does not run on behind it.
bool IsOnline() {
  const auto connectivity = ConnectivityManager::instance();
  return !connectivity || (connectivity->IsConnected() && !connectivity->IsShowingPopup());
}

}  // namespace

// Gives the zero-based level that the cards are configured with: a stored SkillLevel of 3 comes
// back as 2. An unknown character, an unknown skill and a skill not yet unlocked all give 0, the
// same as level one, so the result cannot tell whether the skill is owned.
int DescriptionScreen::SkillLevelOf(const std::string& characterId, const std::string& skillId) const {
  const auto& skills = PlayFabUserData::instance()->Skills;
  const auto character = skills.find(characterId);
  if (character == skills.end()) return 0;
  const auto skill = character->second.find(skillId);
  return skill != character->second.end() && skill->second.Unlocked() ? skill->second.SkillLevel - 1 : 0;
}

// `level` is zero-based here, as in SkillLevelOf. Callers may pass a null skill on purpose, for an
// empty slot for example, and the card is then locked instead of configured.
void DescriptionScreen::ConfigureCard(SkillFrame& card, const tarvocore::AbilityDatabaseElement* skill,
                                      int level, bool isMini) {
  // A slot or a skill that the tables lack has nothing to show.
  if (!skill) return card.Lock();
  card.SetFilled(true);
  card.Configure(*skill, CharacterId(), level, {.IsMini = isMini, .UseRarityLabelColor = true});
}

// Runs again on each configuration, so it has to be repeatable. Assigning the card's callbacks
// replaces the earlier ones, while the event needs an explicit unsubscribe. With `reportsProgress`
// false the card's progress callback is left as it was.
void DescriptionScreen::ListenToCard(SkillFrame& card, bool reportsProgress) {
  card.OnCharacterUpdated = WhileAlive(this, [this, target = Handle<SkillFrame>(card)](bool levelledUp) {
    if (target) OnSkillUpgraded(*target, levelledUp);
  });
  if (reportsProgress)
    card.OnUpgradeInProgress = WhileAlive(this, [this](bool state) { OnSkillUpgradeInProgress(state); });
  // Without this, each new configuration would add one more subscription for the same card.
  onCharacterAnimating.Unsubscribe(&card);
  onCharacterAnimating.Subscribe(&card, &SkillFrame::OnCharacterAnimating);
}

// Fills the slots from the record, then the support, super and affinity cards, which follow the
// character's level and not a skill's own. The drawer is rebuilt in between from the same record,
// as it lists what the slots do not hold. Only as many slots are filled as both the record and the
// screen have.
void DescriptionScreen::ConfigureSkillCards(const tarvocore::CharacterDatabaseElement& definition,
                                            tarvocore::PlayerCharacter& record, bool animate) {
  static_cast<void>(animate);  // The cards do not animate their configuration.
  const auto& database = GameData::CharacterDB();
  for (std::size_t i = 0; i < record.CachedSkillIds.size() && i < activeSkillFrames.size(); ++i) {
    if (!activeSkillFrames[i]) continue;
    SkillFrame& card = *activeSkillFrames[i];
    const std::string& id = record.CachedSkillIds[i];
    // An empty id marks an empty slot. It becomes a null skill, which ConfigureCard answers by
    // locking the card.
    ConfigureCard(card, id.empty() ? nullptr : database.GetAbility(id), SkillLevelOf(definition.ID, id),
                  false);
    ListenToCard(card, true);
  }
  // ShownLevel counts from one and the cards from zero, so a character at level 5 passes 4.
  const int cardLevel = ShownLevel() - 1;
  ConfigureCard(*supportSkillFrame, definition.GetSupportSkill(), cardLevel, false);
  ConfigureCard(*superSkillFrame, definition.GetSuper(), cardLevel, false);
  ConfigureInventorySkills(definition, record, animate);

  // The peek card keeps its skill when the screen is configured again. Only its level is read
  // anew, since an upgrade may have raised it. A card that has shown nothing yet is left alone.
  if (const auto* shown = peekSkillFrame->ConfiguredSkill();
      shown && !peekSkillFrame->ConfiguredCharacterId().empty()) {
    ConfigureCard(*peekSkillFrame, shown, SkillLevelOf(peekSkillFrame->ConfiguredCharacterId(), shown->Id),
                  false);
  }
  ListenToCard(*peekSkillFrame, true);

  for (std::size_t i = 0; i < definition.AffinitySkills.size() && i < affinityWidgets.size(); ++i) {
    ConfigureCard(*affinityWidgets[i].affinitySkillFrame, definition.GetAffinitySkill(static_cast<int>(i)),
                  cardLevel, false);
  }
}

// Goes through the character's skills in table order, skipping those in a slot. A skill that is
// not unlocked still uses up a frame, shown unfilled. With skills A, B, C and D, B in a slot and C
// locked, the frames show A, a blank and D, and the unlocked list holds A and D.
void DescriptionScreen::ConfigureInventorySkills(const tarvocore::CharacterDatabaseElement& definition,
                                                 const tarvocore::PlayerCharacter& record, bool animate) {
  static_cast<void>(animate);
  // This list feeds the drawer button's badge, here and later from the toggle and peek methods, so
  // it must be rebuilt with the frames.
  unlockedInventorySkillIds.clear();
  std::size_t k = 0;
  const auto& database = GameData::CharacterDB();
  for (const std::string& id : definition.Skills) {
    // Depends on the record's slot ids being current: a caller that swaps a skill must change the
    // record before it calls this method.
    if (std::ranges::count(record.CachedSkillIds, id) > 0) continue;
    if (k >= inventorySkillFrames.size()) break;
    SkillFrame& card = *inventorySkillFrames[k++];
    const auto* skill = database.GetAbility(id);
    const auto* owned = PlayFabUserData::instance()->GetPlayerSkill(id);
    if (skill && owned && owned->Unlocked()) {
      card.Configure(*skill, definition.ID, owned->SkillLevel - 1,
                     {.IsMini = true, .UseRarityLabelColor = true});
      ListenToCard(card, false);
      card.SetFilled(true);
      unlockedInventorySkillIds.push_back(id);
    } else {
      card.SetFilled(false);
    }
  }
  if (inventorySkillsBadge) inventorySkillsBadge->UpdateBadge(unlockedInventorySkillIds);
  // Frames beyond the last skill may still show a card from an earlier configuration, so they are
  // emptied.
  for (; k < inventorySkillFrames.size(); ++k) {
    if (inventorySkillFrames[k]) inventorySkillFrames[k]->SetFilled(false);
  }
}

// Opening the drawer marks the character's skills as viewed. Closing it, or having no record, only
// moves the animator.
void DescriptionScreen::Exposed_ToggleInventory() {
  const bool open = !SkillFrameAnimator->GetBool(DRAWER_STATE);
  SkillFrameAnimator->SetBool(DRAWER_STATE, open);
  const auto* record = Record();
  if (!open || !record) return;
  BadgeParameters seen;
  for (const auto& [id, skill] : record->AllCharacterSkills(PlayFabUserData::instance()->Skills))
    seen.push_back(id);
  BadgeManager::instance()->MarkeBadgeAsViewed(BadgeTypes::Skill, 0, {}, seen);
  // The button's count would otherwise stay until the screen is configured again.
  if (inventorySkillsBadge) inventorySkillsBadge->UpdateBadge(unlockedInventorySkillIds);
}

// Copies the drawer card's skill and level to the peek card and marks that one skill as viewed. It
// does not bring the peek card into view; ShowPeekSkill does that. An index out of range or a card
// without a skill changes nothing.
void DescriptionScreen::Exposed_PeekInventorySkill(int inventorySkillFrameIndex) {
  if (inventorySkillFrameIndex < 0 || inventorySkillFrameIndex >= std::ssize(inventorySkillFrames)) return;
  SkillFrame& card = *inventorySkillFrames[inventorySkillFrameIndex];
  if (!card.ConfiguredSkill()) return;
  ConfigureCard(*peekSkillFrame, card.ConfiguredSkill(), card.ConfiguredLevel(), false);
  // Copied as a string because the badge callback below keeps it, and the card may show another
  // skill by the time that runs.
  const std::string skillId = card.ConfiguredSkill()->Id;
  const auto updateBadges = WhileAlive(this, [this, target = Handle<SkillFrame>(card), skillId](int) {
    if (target && target->Badge()) target->Badge()->UpdateBadge({skillId});
    if (inventorySkillsBadge) inventorySkillsBadge->UpdateBadge(unlockedInventorySkillIds);
  });
  BadgeManager::instance()->MarkeBadgeAsViewed(BadgeTypes::Skill, 1, updateBadges, {skillId});
}

// Showing the peek card closes the info on the slot cards; hiding it does not open them again.
void DescriptionScreen::ShowPeekSkill(bool show) {
  SkillFrameAnimator->SetBool(PEEK_STATE, show);
  if (!show) return;
  for (const auto& card : activeSkillFrames) {
    if (card) card->ShowInfo(false);
  }
}

// The toggle is ignored during an upgrade on the peek card, so the card stays as it is until that
// ends.
void DescriptionScreen::Exposed_TogglePeekSkill() {
  if (!peekSkillFrame->IsUpgradeInProgress()) ShowPeekSkill(!SkillFrameAnimator->GetBool(PEEK_STATE));
}

// Swaps the peek card with a slot. With slots A and B, C on the peek card and index 1, the record
// becomes A and C, the peek card shows B, and the drawer lists B in place of C.
void DescriptionScreen::Exposed_AssignPeekSkillToSlot(int activeSkillFrameIndex) {
  if (peekSkillFrame->IsUpgradeInProgress() || activeSkillFrameIndex < 0 ||
      activeSkillFrameIndex >= std::ssize(activeSkillFrames) || !peekSkillFrame->ConfiguredSkill() ||
      !Record() || !activeSkillFrames[activeSkillFrameIndex]) {
    return;
  }
  SkillFrame& card = *activeSkillFrames[activeSkillFrameIndex];
  auto& record = *Record();
  // Both skills and levels are read before either card is configured, because the first
  // ConfigureCard overwrites what the slot card held.
  const auto* incoming = peekSkillFrame->ConfiguredSkill();
  const int incomingLevel = peekSkillFrame->ConfiguredLevel();
  const auto* outgoing = card.ConfiguredSkill();
  const int outgoingLevel = card.ConfiguredLevel();
  if (outgoing) {
    // The place in the record is found by the outgoing skill's id, not by the slot index.
    const auto slot = std::ranges::find(record.CachedSkillIds, outgoing->Id);
    if (slot != record.CachedSkillIds.end()) *slot = incoming->Id;
  }
  ConfigureCard(card, incoming, incomingLevel, false);
  ConfigureCard(*peekSkillFrame, outgoing, outgoingLevel, false);
  // Comes after the change to the record, which decides which skills the drawer leaves out.
  ConfigureInventorySkills(*Definition(), record, false);
}

// An upgrade on one card holds the slot cards and the peek card alike, so a second one cannot be
// started from them until `state` is false again.
void DescriptionScreen::OnSkillUpgradeInProgress(bool state) {
  for (const auto& card : activeSkillFrames) {
    if (!card) continue;
    card->UpgradeInProgress(state);
    card->SetUpgradeButtonInteractable(!state);
  }
  peekSkillFrame->UpgradeInProgress(state);
  peekSkillFrame->SetUpgradeButtonInteractable(!state);
}

// Runs the show after an upgrade: an effect flies from the card to its end position, the fragment
// bar then counts up, and a level-up follows if there was one. The target is queued before the
// effect starts, so it is waiting when the effect lands.
void DescriptionScreen::OnSkillUpgraded(SkillFrame& card, bool characterLevelledUp) {
  if (isClosing) return;  // A card that goes with the screen reports its last upgrade on the way out.
  const auto& templates = &card == peekSkillFrame.Get() ? peekUpgradeEffectPrefabs : upgradeEffectPrefabs;
  const auto* skill = card.ConfiguredSkill();
  // The skill's rarity is the index into the templates. A rarity outside the list gives no effect,
  // and the count then starts at once.
  ThreeStepParticleMove* effect = skill && skill->Rarity >= 0 && skill->Rarity < std::ssize(templates)
                                      ? templates[skill->Rarity].Get()
                                      : nullptr;
  // Held from here through the effect, the count and the popup. PerformLevelUp releases it, either
  // when the popup closes or at once if there is no record.
  if (characterLevelledUp) SetAnimatingCharacter(true);
  UpdateBlankFragments();  // The upgrade may have used some, and the other cards may be out of reach now.
  for (const auto& other : activeSkillFrames) {
    if (other && other.Get() != &card) other->RefreshUpgradeState();
  }

  const auto* record = Record();
  // On a level-up the bar runs to the full amount of the old level, so 50 if 50 were needed. The
  // record's own count is shown only when the screen is configured again.
  AddNextCharacterFragmentTarget(characterLevelledUp || !record
                                     ? static_cast<float>(currentCharacterFragmentsNeeded)
                                     : static_cast<float>(record->CharacterFragments));
  // Holds a handle, not a bare `this`, since the effect may end after the screen is gone.
  const auto finish = [self = Handle<DescriptionScreen>(this), characterLevelledUp] {
    if (self && characterLevelledUp) self->PerformLevelUp();
  };
  if (!effect || !card.UpgradeEffectStartPos() || !upgradeEffectEndPos)
    return AnimateCharacterFragments(finish);

  auto& flying = Instantiate(*effect, &GetNode());
  flying.GetNode().SetActive(true);
  flying.StartEffect(card.UpgradeEffectStartPos()->Position(), upgradeEffectEndPos->Position(),
                     [self = Handle<DescriptionScreen>(this), node = Handle<Node>(flying.GetNode()), finish] {
                       if (node) node->Destroy();
                       if (self) self->AnimateCharacterFragments(finish);
                     });
}

void DescriptionScreen::UpdateBlankFragments() {
  if (BlankFragmentsAmountLabel)
    BlankFragmentsAmountLabel->SetText(std::to_string(PlayFabUserData::instance()->BlankFragments()));
}

// Keeps the fractional value for the bar but cuts it to a whole number for the label: 12.7 of 50
// reads 12/50 while the bar stands at 0.254. At the maximum level, or with nothing needed, the bar
// is full, which also avoids dividing by zero.
void DescriptionScreen::UpdateCharacterFragments(float value) {
  displayedCharacterFragments = value;
  if (currentFragmentsLabel) {
    currentFragmentsLabel->SetText(
        isMaxLevel ? UIManager::TranslateTerm(MAX_LEVEL_TERM)
                   : fmt::format("{}/{}", static_cast<int>(value), currentCharacterFragmentsNeeded));
  }
  if (characterProgressBar) {
    characterProgressBar->SetProgress(isMaxLevel || currentCharacterFragmentsNeeded <= 0
                                          ? 1
                                          : value / static_cast<float>(currentCharacterFragmentsNeeded));
  }
}

void DescriptionScreen::StopAnimatingCharacterFragments() {
  if (!fragmentAnimation) return;
  fragmentAnimation.Stop();
  // The stopped routine no longer reaches its own call that ends the effect.
  if (characterProgressBar) characterProgressBar->PlayEffect(false);
}

// Only one count runs at a time, and each call takes one target from the queue. An empty queue
// still calls `onFinished`, so a level-up that waits on it goes ahead.
void DescriptionScreen::AnimateCharacterFragments(std::function<void()> onFinished) {
  StopAnimatingCharacterFragments();
  if (animateToFragmentsQueue.empty()) {
    if (onFinished) onFinished();
    return;
  }
  const float target = animateToFragmentsQueue.front();
  animateToFragmentsQueue.pop_front();
  fragmentAnimation = StartRoutine(AnimateFragments(target, std::move(onFinished)));
}

// Must be called before UpdateCharacterFragments, because it compares with the number still on
// display. Going from 12.4 to 12.9 is silent, and 12.9 to 13.1 plays the sound.
void DescriptionScreen::PlayFragmentIncrementAudio(int value) {
  if (value != static_cast<int>(displayedCharacterFragments))
    AudioManager::instance()->PlayOneShot(INCREMENT_SOUND);
}

// The duration grows with the share of the bar to cover, but never drops below the shortest time.
// With the range 1 to 3 and 50 needed, going from 10 to 35 gives 1.5 seconds and from 10 to 15
// gives 1, not 0.3. These are times at full speed; the ramp-up makes the real count longer.
Routine DescriptionScreen::AnimateFragments(float end, std::function<void()> onFinished) {
  const float start = displayedCharacterFragments;
  const float shortest = characterFragmentAnimationTimeRange.x;
  const float longest = characterFragmentAnimationTimeRange.y;
  float duration = longest;
  if (currentCharacterFragmentsNeeded >= 1)
    duration =
        std::max(shortest, longest * (end - start) / static_cast<float>(currentCharacterFragmentsNeeded));
  if (duration > 0) {
    if (characterProgressBar) characterProgressBar->PlayEffect(true);
    float t = 0;
    while (t < 1) {
      co_await NextFrame();
      if (!IsOnline()) continue;  // Paused while the connection is lost, from where it was.
      const float value = start + (end - start) * t;
      PlayFragmentIncrementAudio(static_cast<int>(value));
      UpdateCharacterFragments(value);
      // The speed climbs from 0 to at most 1, which takes a second at an acceleration of 1. An
      // acceleration of zero or less means full speed from the start.
      fragmentAnimVelocity =
          characterFragmentAnimationAcceleration > 0
              ? std::clamp(fragmentAnimVelocity + Time::DeltaTime() * characterFragmentAnimationAcceleration,
                           0.0f, 1.0f)
              : 1;
      t += Time::DeltaTime() * fragmentAnimVelocity / duration;
    }
  }
  fragmentAnimVelocity = 0;
  // The loop draws before it advances `t`, so its last value falls short of the end. This sets the
  // exact one, and is the only update when the duration is zero.
  UpdateCharacterFragments(end);
  if (characterProgressBar) characterProgressBar->PlayEffect(false);
  if (onFinished) onFinished();
}

// Last step of an upgrade that raised the level. The popup gets its own copy of the record, and
// the opener is told once the popup is shown. The screen is configured for the new level only when
// the popup closes.
void DescriptionScreen::PerformLevelUp() {
  const auto* record = Record();
  if (!record) return SetAnimatingCharacter(false);
  TarvoEvent::instance()->LogLevelUpCharacter(record->CharacterDatabaseID, record->CharacterLevel);
  const auto self = Handle<DescriptionScreen>(this);
  const auto onShown = [self](TarvoScreen& popup) {
    if (!self) return;
    popup.OnClosedAction = [self] {
      if (!self) return;
      self->PlayFadeEffect();
      self->UpdateCameraValues();
      // Keeps the skin and colour the player is trying on, even if they are not applied yet.
      self->Configure(self->loadedCharacter, self->selectedSkin, self->selectedColorIndex, true);
      self->OnCharacterDescriptionReady();
      // Released last, so the hold lasts until the cards have been configured and the ready event
      // has gone out.
      self->SetAnimatingCharacter(false);
    };
    if (self->onCharacterLevelUp && self->loadedCharacter) self->onCharacterLevelUp(*self->loadedCharacter);
  };
  UIManager::instance()->ShowPopup(
      ScreenNames::PopupCharacterLevelUp,
      {std::make_shared<tarvocore::PlayerCharacter>(*record), Handle<Node>(loadedCharacterModel),
       Handle<BattleCharacterController>(loadedCharacterController)},
      onShown);
}

}  // namespace tarvo

namespace tarvo {

// `speed` is in units per second and must be above zero for the count to end. The starting number
// is not written, as it counts as already shown. If `from` is not below `to`, nothing happens.
Routine DescriptionScreen::AnimateAddAmount(Handle<Label> text, Handle<Animator> animator,
                                            std::string trigger, int from, float to, float speed) {
  float value = static_cast<float>(from);
  int lastShown = from;
  while (true) {
    co_await EndOfFrame();
    if (value >= to) co_return;
    UpdateAndAnimate(text, animator, trigger, value, lastShown);
    value += Time::DeltaTime() * speed;
  }
}

void DescriptionScreen::UpdateAndAnimate(Label* text, Animator* animator, const std::string& trigger,
                                         float value, int& lastShown) {
  const int whole = static_cast<int>(std::nearbyint(value));  // Halves go to the even number.
  // Many frames round to the same number. Without this check the trigger would fire on each of
  // them instead of once per step.
  if (whole == lastShown) return;
  lastShown = whole;
  if (text) text->SetText(std::to_string(whole));
  if (animator) animator->SetTrigger(trigger);
}

}  // namespace tarvo
