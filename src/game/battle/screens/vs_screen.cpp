/*
 * Plays the two characters' intros one after the other, in a routine that waits on flags set by
 * animation callbacks. Init stores the battle and resets those flags, so it has to run before
 * PlaySequence. During an intro, the update callbacks step through eventTriggerRatios with one
 * shared triggerIndex to show the logo, hand over to the right side and hide the logo again. Once
 * both intros and the screen's own animation are over, the left character is restored, the ready
 * request goes out and the screen exits.
 */
#include "game/battle/screens/vs_screen.h"

#include "core/data/pvp_rank.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/screens/vs_logo.h"
#include "game/battle/widgets/drop_gem_display.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<VsScreen> REGISTRATION("VsScreen");

// Places in `eventTriggerRatios` at which the sequence acts: two of the left character's intro, two of the
// right one's. The right intro is followed no further than its last one.
constexpr int SHOW_LOGO_POINT = 3;
// With the default ratios, the left intro shows the logo at 0.8 of its length and hands over at
// 0.975.
constexpr int HAND_OVER_POINT = 4;
// The right intro counts from 0 again, because StartIntro resets the index. By default the logo
// goes at 0.2 and the updates are dropped at 0.65.
constexpr int HIDE_LOGO_POINT = 0;
constexpr int LAST_RIGHT_POINT = 2;

// A character that is not in the database goes by its id, so the result can still be shown.
std::string NameOf(const BattleCharacterController& character) {
  const auto* entry = GameData::CharacterDB().GetCharacter(character.Definition->id);
  return entry ? entry->Name : character.Definition->id;
}

bool IsInMainTutorial() {
  const auto tutorial = TutorialState::instance();
  return tutorial && tutorial->IsRunningTutorial() && !tutorial->HasCompletedMainTutorial();
}

}  // namespace

void VsScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("Character1NameText", sides[0].nameText);
  fields.Required("Character1PointsText", sides[0].pointsText);
  fields.Required("Character1RankImages", sides[0].rankImages);
  fields.Optional("Player1DropGemDisplay", sides[0].dropGemDisplay);
  fields.Optional("player1BiasGroup", sides[0].biasGroup);
  fields.Required("Character2NameText", sides[1].nameText);
  fields.Required("Character2PointsText", sides[1].pointsText);
  fields.Required("Character2RankImages", sides[1].rankImages);
  fields.Optional("Player2DropGemDisplay", sides[1].dropGemDisplay);
  fields.Optional("player2BiasGroup", sides[1].biasGroup);
  fields.Required("vsBackground", vsBackground);
  fields.Optional("rankText", rankText);
  fields.Optional("swirls", swirls);
  fields.Optional("eventTriggerRatios", eventTriggerRatios);
}

void VsScreen::OnCreate() {
  TarvoScreen::OnCreate();
  if (auto* relay = Get<GenericAnimationCallback>())
    relay->onStateExit.Subscribe(this, &VsScreen::OnAnimationSequenceExit);
}

Routine VsScreen::Init(ScreenOptions options) {
  battle = options.Get<std::shared_ptr<const BattleParameters>>(0);
  isComplete = hasLeftIntroExited = false;
  hasIntroEnded = {};
  // Without the callback component nothing would set this flag later, and PlaySequence would wait
  // for it for ever.
  hasFinishedAnimating = !Get<GenericAnimationCallback>();
  HideVSLogo();
  ShowBiasRank();
  ShowDropPattern(0);
  ShowDropPattern(1);
  if (auto* animator = Get<Animator>()) {
    animator->SetBool(ANIM_PARAM_IS_PVP, IsPvp());
    animator->SetBool(ANIM_PARAM_IS_READY, true);
  }
  co_await NextFrame();
}

void VsScreen::ShowBiasRank() {
  const UserInfo& local = battle->Player1UserInfo;
  // Ranks are compared by address, which works because BattleParameters takes both from the same
  // rank table. Against a person, a local player without user info gives the look to the opponent.
  const bool followsLocal = !IsPvp() || (local && local->Rank == battle->ChosenRank);
  for (const int side : {0, 1}) {
    // Exactly one side matches: side 0 when the look follows the local player, side 1 when it does
    // not.
    for (const auto& decoration : sides[side].biasGroup)
      decoration->SetActive(followsLocal == (side == 0));
  }

  const UserInfo& bias = followsLocal ? local : battle->Player2UserInfo;
  const tarvocore::PvpRank* rank = bias ? bias->Rank : nullptr;
  if (rankText) rankText->SetTerm(rank ? rank->Name : "");
  // Without a rank the plate that carries its name stays away rather than show up empty.
  if (auto* animator = Get<Animator>()) animator->SetBool(ANIM_PARAM_HAS_RANK, rank != nullptr);
  // A missing rank or ramp leaves the swirls with the texture they already have.
  const auto ramp = rank ? PuzzleDefinition::Instance()->GetRampTextureFromRankId(rank->Id) : nullptr;
  if (!ramp) return;
  for (const auto& swirl : swirls)
    swirl->MaterialInstance()->SetTexture(RAMP_PROPERTY_NAME, ramp);
}

// The pointer leads into the character database and is not a copy. An empty main slot gives null,
// just as an unknown id does.
const std::vector<tarvocore::GemColorCode>* VsScreen::GetDropPattern(
    const BattleParameters::Characters& characters) {
  const auto& main = characters.front();
  const auto* entry = main ? GameData::CharacterDB().GetCharacter(main->CharacterId) : nullptr;
  return entry ? &entry->DropPattern : nullptr;
}

void VsScreen::ShowDropPattern(int playerID) const {
  const auto& display = sides[playerID].dropGemDisplay;
  if (!display) return;
  const auto* pattern = GetDropPattern(battle->CharactersOf(playerID));
  display->GetNode().SetActive(pattern != nullptr);
  if (pattern) display->SetDropGemDisplay(*pattern);
}

void VsScreen::ConfigureIntroProfileWithUserInfo(const UserInfo& userInfo, const std::string& characterName,
                                                 const Side& side) {
  // With nothing to show, the labels and images keep what they hold.
  if (!userInfo && characterName.empty()) return;
  // A person appears by display id, points and rank; anyone else by the character's name, with
  // blank points and the rank images hidden.
  side.nameText->SetText(userInfo ? userInfo->DisplayId : characterName);
  side.pointsText->SetText(userInfo ? std::to_string(userInfo->RankPoints) : "");
  const tarvocore::PvpRank* rank = userInfo ? userInfo->Rank : nullptr;
  for (const auto& image : side.rankImages) {
    image->GetNode().SetActive(rank != nullptr);
    if (rank) image->SetSprite(Resources::Load<Sprite>("Icons/Ranks/" + rank->Icon));
  }
}

void VsScreen::OnStart() {
  BattleManager::instance()->SendVsAnimationStartRequest();
  StartRoutine(PlaySequence());
  TarvoScreen::OnStart();
}

Routine VsScreen::PlaySequence() {
  const auto director = BattleManager::instance();
  const auto left = director->Player1BattleController;
  const auto right = director->Player2BattleController;
  // In the main tutorial the local player's info is withheld, so the left side shows the
  // character's name instead.
  ConfigureIntroProfileWithUserInfo(IsInMainTutorial() ? std::nullopt : battle->Player1UserInfo,
                                    NameOf(*left), sides[0]);
  ConfigureIntroProfileWithUserInfo(battle->Player2UserInfo, NameOf(*right), sides[1]);

  right->GetNode().SetActive(false);
  StartIntro(0);
  // Either the hand-over point or the intro's exit sets this flag, so an intro that ends before an
  // update reaches the last ratio does not block the sequence.
  co_await Until([this] { return hasIntroEnded[0]; });

  right->GetNode().SetActive(true);
  StartIntro(1);
  co_await Until([this] { return hasIntroEnded[1] && hasFinishedAnimating; });

  ReleaseLeftIntro();
  // OnLeftIntroExit switches this node off, so it has to come back on before the battle.
  left->GetNode().SetActive(true);
  director->SendReadyRequest();
  // Set before Exit, so that Unload does not treat a finished sequence as an interrupted one.
  isComplete = true;
  Exit();
}

void VsScreen::StartIntro(int playerID) {
  // Both intros share this index. Without the reset the right intro would start where the left one
  // stopped, and its points would be missed.
  triggerIndex = 0;
  BattleCharacterController& character = *BattleManager::instance()->GetBattleController(playerID);
  if (playerID == 0) {
    character.OnAnimationStateUpdate.Subscribe(this, &VsScreen::OnLeftIntroUpdate);
    character.OnAnimationStateExit.Subscribe(this, &VsScreen::OnLeftIntroExit);
  } else {
    character.OnAnimationStateUpdate.Subscribe(this, &VsScreen::OnRightIntroUpdate);
    character.OnAnimationStateExit.Subscribe(this, &VsScreen::OnRightIntroExit);
  }
  // Played only after subscribing, so that no early update or exit is lost.
  BattleManager::instance()->PlayCharacterAnimation(playerID == 0, CharacterAnimType::Intro_1);
}

void VsScreen::StopListening(BattleCharacterController& character) {
  character.OnAnimationStateUpdate.Unsubscribe(this);
  character.OnAnimationStateExit.Unsubscribe(this);
}

// Passes at most one point per call and leaves `reached` alone when it returns false. With the
// default ratios and the index at 0, an update that jumps to 0.7 reports point 0; the next two
// updates report 1 and 2, and the one after waits for 0.8.
bool VsScreen::PassIntroPoint(CharacterAnimType animType, float normalizedTime, int& reached) {
  if (animType != CharacterAnimType::Intro_1 || triggerIndex >= std::ssize(eventTriggerRatios) ||
      normalizedTime < eventTriggerRatios[triggerIndex])
    return false;
  reached = triggerIndex++;
  return true;
}

void VsScreen::OnLeftIntroUpdate(CharacterAnimType animType, float normalizedTime) {
  int reached = 0;
  if (!PassIntroPoint(animType, normalizedTime, reached)) return;
  if (reached == SHOW_LOGO_POINT) ShowVSLogo();
  if (reached != HAND_OVER_POINT) return;
  // The right character takes the stage now; the left one's intro may still run out unseen.
  hasIntroEnded[0] = true;
  auto& left = *BattleManager::instance()->Player1BattleController;
  left.SetVisibility(false);
  // The left intro may still be running, and its updates would move the triggerIndex that the
  // right intro is about to use. The exit subscription stays, so that OnLeftIntroExit can still
  // tidy up.
  left.OnAnimationStateUpdate.Unsubscribe(this);
}

// Can come before or after the hand-over. Visibility is given back here, but the node goes
// inactive in its place, so the character stays unseen until PlaySequence turns it on.
void VsScreen::OnLeftIntroExit(CharacterAnimType animType) {
  if (animType != CharacterAnimType::Intro_1) return;
  hasIntroEnded[0] = hasLeftIntroExited = true;
  auto& left = *BattleManager::instance()->Player1BattleController;
  StopListening(left);
  left.SetVisibility(true);
  left.GetNode().SetActive(false);
}

void VsScreen::OnRightIntroUpdate(CharacterAnimType animType, float normalizedTime) {
  int reached = 0;
  if (!PassIntroPoint(animType, normalizedTime, reached)) return;
  if (reached == HIDE_LOGO_POINT) HideVSLogo();
  // No later point matters on this side; only the exit is still awaited.
  if (reached == LAST_RIGHT_POINT)
    BattleManager::instance()->Player2BattleController->OnAnimationStateUpdate.Unsubscribe(this);
}

// Unlike the left side, the right one counts as ended only when its intro is really left, never at
// a point.
void VsScreen::OnRightIntroExit(CharacterAnimType animType) {
  if (animType != CharacterAnimType::Intro_1) return;
  hasIntroEnded[1] = true;
  BattleManager::instance()->Player2BattleController->OnAnimationStateExit.Unsubscribe(this);
}

void VsScreen::ReleaseLeftIntro() {
  auto& left = *BattleManager::instance()->Player1BattleController;
  StopListening(left);
  // OnLeftIntroExit has already restored the visibility, and the character is no longer in its
  // intro.
  if (hasLeftIntroExited) return;
  left.SetVisibility(true);
  // Its camera would otherwise stay in front of the arena until the intro is left.
  if (left.CinematicCamera && left.CinematicCamera->IsEnabled()) left.DisableAnimatedCamera(false, false);
}

void VsScreen::ShowCharacterName(int playerID, bool visible) {
  if (playerID == 0 || playerID == 1) sides[playerID].nameText->GetNode().SetActive(visible);
}

void VsScreen::ShowVSLogo() {
  vsBackground->GetNode().SetActive(true);
  vsBackground->PlayLogoSequence();
}

void VsScreen::HideVSLogo() {
  vsBackground->GetNode().SetActive(false);
}

void VsScreen::Unload() {
  // The screen is going away in mid-sequence: the routine must not resume, and the characters must
  // not call back into this screen.
  if (!isComplete) {
    StopAllRoutines();
    if (const auto director = BattleManager::instance()) {
      for (const int side : {0, 1}) {
        if (auto* character = director->GetBattleController(side)) StopListening(*character);
      }
    }
    ShowCharacterName(0, false);
    ShowCharacterName(1, false);
  }
  TarvoScreen::Unload();
}

}  // namespace tarvo
