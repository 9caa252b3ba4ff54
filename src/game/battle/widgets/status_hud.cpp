/*
 * Keeps the bar's balances, portrait and tooltip in step with the player's data. Currency changes
 * arrive through the events subscribed to in Start and end in ShowBalance, which either writes the
 * number at once or starts a Count routine that ticks towards it. LateUpdate watches both routines
 * and runs one looping sound while either counts. Show reads balances and portrait again, without
 * counting. Portraits load asynchronously, so requests are numbered and only the newest may show.
 */
#include "game/battle/widgets/status_hud.h"

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/effects/three_step_particle_move.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<StatusHud> REGISTRATION("StatusHud");

}  // namespace

void StatusHud::Counter::Describe(Fields& fields) {
  fields.Required("Text", Text);
  fields.Optional("AnimationTime", AnimationTime);
  fields.Required("Animator", Pulse);
  fields.Required("AddEffectPrefab", AddEffectPrefab);
  fields.Required("EffectDestination", EffectDestination);
  fields.Required("InfoLocation", InfoLocation);
}

void StatusHud::Describe(Fields& fields) {
  fields.Required("friendsWidgetPreference", friendsWidgetPreference);
  fields.Required("CharacterImage", characterImage);
  fields.Required("HudAnimator", hudAnimator);
  fields.Required("HardCurrency", hard);
  fields.Required("SoftCurrency", soft);
  fields.Required("InfoBoxObject", infoBoxObject);
  fields.Required("InfoBoxText", infoBoxText);
  fields.Required("ProfileButton", ProfileButton);
  fields.Required("AddSoftCurrencyButton", AddSoftCurrencyButton);
  fields.Required("AddHardCurrencyButton", AddHardCurrencyButton);
  fields.Handler("TogglePlayerProfile", &StatusHud::TogglePlayerProfile);
  fields.Handler("OnHardCurrencyClicked", &StatusHud::OnHardCurrencyClicked);
  fields.Handler("OnSoftCurrencyClicked", &StatusHud::OnSoftCurrencyClicked);
  fields.Handler("OnShopButtonClicked", &StatusHud::OnShopButtonClicked);
}

void StatusHud::OnCreate() {
  // One effect per currency is made here and reused for each flight, so AnimateFromScreenPosition
  // relies on OnCreate having run.
  hard.AddEffect = Instantiate(hard.AddEffectPrefab, &GetNode());
  soft.AddEffect = Instantiate(soft.AddEffectPrefab, &GetNode());
}

void StatusHud::Start() {
  if (const auto player = PlayFabUserData::instance()) {
    player->onPlayerVirtualCurrencyChanged.Subscribe(this, &StatusHud::OnVirtualCurrencyChange);
    player->onActiveLoadoutChanged.Subscribe(this, &StatusHud::UpdateFromUserData);
  }
  Instantiate(friendsWidgetPreference, &GetNode());
}

void StatusHud::OnDisable() {
  pointTallyInstance.Stop(EventInstance::StopMode::Immediate);
  // With the flag cleared, LateUpdate sees a difference and starts the sound again if a count is
  // still running when the bar comes back.
  isTallying = false;
}

void StatusHud::Show(bool show, bool interactable) {
  GetNode().SetActive(show);
  // Comes before SetInteractable, which combines the caller's wish with the flag that this sets.
  if (TutorialState::instance() && TutorialState::instance()->TutorialInitialized) ResetTutorialOverride();
  if (!show) return;
  ShowToShopButtons(true);
  SetInteractable(interactable);
  UpdateFromUserData();
}

void StatusHud::SetInteractable(bool interactable) {
  // The flag permits input when true, despite its name: while it is false, the bar stays inert
  // even if the caller passes true.
  GetNode().GetOrAdd<CanvasGroup>().Interactable = interactable && tutorialBlocksInteractability;
  HideInfoBoxes();
}

void StatusHud::SetTutorialBlocksInteractability(bool value) {
  tutorialBlocksInteractability = value;
  SetInteractable(value);
}

void StatusHud::ResetTutorialOverride() {
  // Needs a TutorialState to exist; Show checks for one before it calls this.
  tutorialBlocksInteractability = TutorialState::instance()->HasCompletedMainTutorial();
}

void StatusHud::ShowToShopButtons(bool show) {
  AddSoftCurrencyButton->GetNode().SetActive(show);
  AddHardCurrencyButton->GetNode().SetActive(show);
}

void StatusHud::HideInfoBoxes() {
  infoBoxObject->SetActive(false);
}

void StatusHud::UpdateFromUserData() {
  const auto player = PlayFabUserData::instance();
  if (!player) return;
  AddSoftCurrency(player->SoftCurrency(), false);
  AddHardCurrency(player->HardCurrency(), false);
  if (const auto* loadout = player->ActiveLoadout()) LoadIcon(loadout->MainCharacterID);
}

void StatusHud::LoadIcon(const std::string& characterId) {
  shownCharacterId = characterId;
  if (characterId.empty()) return;
  const auto player = PlayFabUserData::instance();
  const auto* record = player ? player->GetPlayerCharacter(characterId) : nullptr;
  // Without a record of the character, its own ID serves as the skin, with colour 0.
  const std::string skin = record ? record->GetCachedSkin() : characterId;
  // Loads may finish out of order: if request 1 arrives after request 2 was made,
  // latestIconRequest is 2 and the callback drops the older portrait. A load that yields no sprite
  // also leaves the present one.
  const int request = ++latestIconRequest;
  CharacterLoader::LoadPortraitOfLook(characterId, skin, record ? record->GetCachedColor(skin) : 0,
                                      IconType::CharacterPortrait,
                                      WhileAlive(this, [this, request](std::shared_ptr<Sprite> icon) {
                                        if (icon && request == latestIconRequest)
                                          characterImage->SetSprite(std::move(icon));
                                      }));
}

StatusHud::Counter* StatusHud::CounterFor(std::string_view currencyCode) {
  if (currencyCode == "GM") return &hard;
  return currencyCode == "GD" ? &soft : nullptr;
}

void StatusHud::OnVirtualCurrencyChange(const std::string& currencyCode, int amount) {
  if (Counter* counter = CounterFor(currencyCode)) ShowBalance(*counter, amount, true);
}

void StatusHud::ShowBalance(Counter& counter, int amount, bool animate) {
  counter.Counting.Stop();  // Or it would end on the older amount.
  // Balance takes the new amount at once, even while the text is still on its way. If 100 is
  // counting to 200 and 250 arrives, the next count runs from 200 to 250, whatever number was on
  // screen.
  const int from = std::exchange(counter.Balance, amount);
  if (animate && GetNode().IsActiveInHierarchy()) {
    counter.Counting = StartRoutine(Count(&counter, from, amount));
  } else {
    counter.Text->SetText(std::to_string(amount));
  }
}

Routine StatusHud::Count(Counter* counter, int from, int to) {
  const double duration = counter->AnimationTime > 0 ? counter->AnimationTime : 1;
  int lastShown = from;
  for (double elapsed = 0; elapsed < duration && from != to; elapsed += Time::DeltaTime()) {
    // From 10 to 12 over 1 second, this gives 10 up to 0.25, then 11, and 12 from 0.75. The
    // exchange lets only a changed number through, so the text is set and the pulse triggered at
    // most twice, not on each frame.
    const auto value = static_cast<int>(std::nearbyint(std::lerp(from, to, elapsed / duration)));
    if (std::exchange(lastShown, value) != value) {
      counter->Text->SetText(std::to_string(value));
      counter->Pulse->SetTrigger("Play");
    }
    co_await NextFrame();
  }
  // The loop's last value may fall short of the target, and it never runs when both amounts are
  // equal, so the exact amount is set here.
  counter->Text->SetText(std::to_string(to));
}

void StatusHud::LateUpdate() {
  const bool isCounting = hard.Counting || soft.Counting;
  // Goes on only when counting begins or ends. Both counters share the sound, so it lasts until
  // the later one has finished.
  if (isCounting == isTallying) return;
  isTallying = isCounting;
  pointTallyInstance.Stop(EventInstance::StopMode::Immediate);
  if (isCounting) pointTallyInstance = AudioManager::instance()->PlayLoopingEvent("event:/UI/UI_PointTally");
}

void StatusHud::PlayReachedEffect() {
  hudAnimator->SetTrigger("Play");
}

void StatusHud::AnimateFromScreenPosition(Vec3 start, std::string_view element,
                                          std::function<void()> onMoveFinish) {
  const Counter* counter = CounterFor(element);
  if (!counter) return;
  // A hidden bar runs nothing, and the caller would wait for ever.
  if (!GetNode().IsActiveInHierarchy()) {
    if (onMoveFinish) onMoveFinish();
    return;
  }
  counter->AddEffect->StartEffect(start, counter->EffectDestination->Position() + AXIS_FORWARD,
                                  std::move(onMoveFinish));
}

Vec3 StatusHud::GetWorldPosition(float x, float y) const {
  return CameraManager::instance()->CurrentCamera->ScreenToWorldPoint({x, y, -GetNode().Position().z});
}

void StatusHud::TogglePlayerProfile() {
  constexpr int OWN_PROFILE = 0;
  HideInfoBoxes();
  UIManager& ui = *UIManager::instance();
  TarvoScreen* profile = ui.GetScreen(ScreenNames::PlayerProfile);
  // A profile that already takes input is closed, which makes the button a toggle; otherwise it is
  // opened for the player's own ID.
  if (profile && profile->IsInteractable()) return profile->Exit();
  ui.ShowScreen(ScreenNames::PlayerProfile, {PlayFabManager::instance()->PlayFabId, OWN_PROFILE});
}

// The counters are buttons, which make the press sound themselves.

void StatusHud::OnHardCurrencyClicked() {
  EnableInfoBox(*hard.InfoLocation, "IDS_TARVO_D01_UI_STATUSHUD_TOOLTIP_GEMS");
}

void StatusHud::OnSoftCurrencyClicked() {
  EnableInfoBox(*soft.InfoLocation, "IDS_TARVO_D01_UI_STATUSHUD_TOOLTIP_GOLD");
}

void StatusHud::EnableInfoBox(Node& location, std::string_view key) {
  // Read before HideInfoBoxes, which deactivates the box and would make this false each time. A
  // second click on the same counter then just closes it.
  const bool isShownHere = infoBoxObject->IsActiveSelf() && infoBoxObject->Parent() == &location;
  HideInfoBoxes();
  if (isShownHere) return;
  infoBoxText->SetText(UIManager::TranslateTerm(key));
  // One box serves both counters. Keeping its local placement puts it at the same offset from
  // whichever location it now hangs under.
  infoBoxObject->SetParent(&location, Keep::Local);
  infoBoxObject->SetActive(true);
}

void StatusHud::OnShopButtonClicked(int tab) {
  if (OpenShop) OpenShop(tab);
}

}  // namespace tarvo
