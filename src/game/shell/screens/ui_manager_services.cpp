// What the screens ask of their manager: popups, tooltips, unlock overlays, translation and model placement.
#include "base/strings.h"
#include "engine/localization/localization.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/guidance/tutorial_tooltip_screen.h"
#include "game/shell/popups/generic_popup.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {

// Drops the request when the popup is already open. The handler keeps its own copy of the request,
// so the caller's may be gone by the time the screen's `Init` has finished.
void UIManager::ShowGenericPopup(PopupRequest request) {
  if (IsShowing(ScreenNames::PopupGenericMessage)) return;
  ShowScreen<GenericPopup>(ScreenNames::PopupGenericMessage, {}, [request](GenericPopup& popup) {
    // A currency key means that the popup shows a balance. Cancel then moves from the first action
    // slot to the last and the first stays empty, so it fills exactly one of the two.
    const bool showsBalance = !request.CurrencyKey.empty();
    popup.Configure(request.Title, request.Message, request.CurrencyKey, request.OnClose,
                    {showsBalance ? std::nullopt : request.Cancel, request.Accept, request.Purchase,
                     request.BodyPurchase, showsBalance ? request.Cancel : std::nullopt});
  });
}

// Takes the request by value, because the coroutine holds it across the first wait. That wait
// matters: `ShowGenericPopup` would drop the request while another popup is open. The second wait
// ends the routine once no generic popup is showing.
Routine UIManager::RunGenericPopup(PopupRequest request) {
  const auto isOpen = [] { return instance()->IsShowing(ScreenNames::PopupGenericMessage); };
  co_await While(isOpen);
  instance()->ShowGenericPopup(std::move(request));
  co_await While(isOpen);
}

// Sets no Cancel action, so Accept is the only one that `ShowGenericPopup` passes on.
void UIManager::ShowMessagePopup(std::string title, std::string message, std::string acceptButtonLabel,
                                 Action onAcceptButtonClicked, Action onClose) {
  ShowGenericPopup({.Title = title,
                    .Message = message,
                    .Accept = ButtonAction{acceptButtonLabel, onAcceptButtonClicked},
                    .OnClose = onClose});
}

void UIManager::ShowYesNoPopup(std::string title, std::string message, std::string acceptButtonLabel,
                               Action onAcceptButtonClicked, std::string cancelButtonLabel,
                               Action onCancelButtonClicked, Action onClose) {
  ShowGenericPopup({.Title = title,
                    .Message = message,
                    .Accept = ButtonAction{acceptButtonLabel, onAcceptButtonClicked},
                    .Cancel = ButtonAction{cancelButtonLabel, onCancelButtonClicked},
                    .OnClose = onClose});
}

// With a non-empty `currencyKey` the cancel action goes to the last slot, beside the balance. The
// buy button is passed as Purchase, and Accept stays unset.
void UIManager::ShowPurchasePopup(std::string title, std::string message, std::string currencyKey,
                                  std::string buyButtonLabel, Action onBuyButtonClicked,
                                  Action onCancelButtonClicked, Action onClose) {
  ShowGenericPopup({.Title = title,
                    .Message = message,
                    .CurrencyKey = currencyKey,
                    .Cancel = ButtonAction{"", onCancelButtonClicked},
                    .Purchase = ButtonAction{buyButtonLabel, onBuyButtonClicked},
                    .OnClose = onClose});
}

// The target is held by handle, since it may be destroyed before the screen is ready for the
// handler.
void UIManager::ShowTooltip(std::string id, RectTransform& target, BubbleOrientation orientation,
                            std::string messageKey, float duration) {
  ShowScreen<TutorialTooltipScreen>(
      ScreenNames::TutorialTooltip, {},
      [=, target = Handle<RectTransform>(target)](TutorialTooltipScreen& screen) {
        // With its target gone this tooltip is not shown, and the screen is asked to close unless
        // it has others to show.
        if (!target) return screen.ExitIfEmpty();
        screen.ShowTooltip(id, screen.CalculateAnchorPointFromTargetTransform(*target), target->Size(),
                           orientation, messageKey, duration);
      });
}

void UIManager::ShowTooltip(std::string id, Vec2 size, Vec2 screenPosition, BubbleOrientation orientation,
                            std::string messageKey, float duration) {
  ShowScreen<TutorialTooltipScreen>(ScreenNames::TutorialTooltip, {}, [=](TutorialTooltipScreen& screen) {
    screen.ShowTooltip(id, screen.CalculateAnchorPointFromPercentages(screenPosition), size, orientation,
                       messageKey, duration);
  });
}

// Looks the screen up without opening it, so hiding does nothing when there is no tooltip screen.
void UIManager::HideTooltip(const std::string& id) {
  auto* screen = GetScreen<TutorialTooltipScreen>(ScreenNames::TutorialTooltip);
  if (!screen) return;
  if (id.empty()) return screen->HideAllTooltips();
  screen->HideTooltip(id);
}

// Only queues the id; `ShowNextUnlockOverlay` opens the overlays one at a time, in the order of
// the calls.
void UIManager::ShowUnlockOverlay(std::string characterCostumeOrSkillId) {
  pendingUnlockScreens.push_back(std::move(characterCostumeOrSkillId));
}

bool UIManager::IsShowingUnlockOverlay() const {
  return IsShowing(ScreenNames::SkillUnlock) || IsShowing(ScreenNames::CharacterUnlock);
}

// Does nothing while an overlay is up. Otherwise it retires the id whose overlay has gone and
// opens the next. With A and B queued, the first call shows A and leaves it at the front; the
// first call after A has closed removes A and shows B.
void UIManager::ShowNextUnlockOverlay() {
  if (pendingUnlockScreens.empty() || IsShowingUnlockOverlay()) return;
  // An id stays queued while its overlay is up.
  if (currentUnlockId == pendingUnlockScreens.front()) {
    pendingUnlockScreens.pop_front();
    // Without the reset, an id queued twice in a row would match again at a later call and be
    // removed unless `currentUnlockId` had been set anew for it.
    currentUnlockId.reset();
  }
  if (pendingUnlockScreens.empty()) return;

  currentUnlockId = pendingUnlockScreens.front();
  // While `IsSkillId` is unset, every id gets the character overlay.
  const bool isSkill = IsSkillId && IsSkillId(*currentUnlockId);
  ShowScreen(isSkill ? ScreenNames::SkillUnlock : ScreenNames::CharacterUnlock, {*currentUnlockId});
}

// Translations write a line break as a backslash and an n, which become one real line break here:
// the four characters `A\nB` turn into three. A term that comes back unchanged is returned as it
// is.
std::string UIManager::TranslateTerm(std::string_view term, ParameterProvider* provider) {
  const std::string translation = Localization::Translate(term, provider);
  return translation == term ? translation : ReplaceAll(translation, "\\n", "\n");
}

void UIManager::Place3DModelInPosition(Node& model, Vec3 position, const Quat& localRotation, Node* parent,
                                       bool mirrored) {
  model.SetPosition(position);
  model.SetParent(parent);
  model.SetLocalRotation(localRotation);
  // The quarter turn comes last, as setting the local rotation afterwards would overwrite it.
  model.Rotate({0, mirrored ? 90 : -90, 0});
}

void UIManager::Place3DModelInScreenPosition(Node& model, const Node& anchor, Node* parent, bool mirrored) {
  Place3DModelInPosition(model, anchor.Position(), anchor.LocalRotation(), parent, mirrored);
}

void UIManager::Place3DModelInScreenPosition(Node& model, const Node& anchor, Camera& camera,
                                             float distFromCamera, bool mirrored) {
  // Keeps only the anchor's place on the screen. Its own depth is dropped and `distFromCamera`
  // takes its place, so the model lines up with the anchor however far away that is.
  const Vec2 screenPoint = camera.WorldToScreenPoint(anchor.Position());
  const Vec3 position = camera.ScreenToWorldPoint({screenPoint, distFromCamera});
  Place3DModelInPosition(model, position, anchor.Rotation(), &camera.GetNode(), mirrored);
}

// Needs the UI camera to exist, as its pointer is followed without a test.
void UIManager::Place3DModelInScreenPosition(Node& model, const Node& anchor, float distFromCamera,
                                             bool mirrored) {
  Place3DModelInScreenPosition(model, anchor, *UICamera(), distFromCamera, mirrored);
}

}  // namespace tarvo
