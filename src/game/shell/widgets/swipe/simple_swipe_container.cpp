/*
 * Turns presses, drags and a timer into page changes among the container's children. A press lives
 * in PHandle from pointer down to pointer up; in between, Update slides the current page with the
 * finger, and the release chooses between a click, a turn and a cancelled swipe. A turn runs
 * through the current page's transition, whose callback activates the next page and then reports
 * it. CurrentDisplay is set here by ActivatePageByIndex, so releases, drags and the timer are
 * ignored until a page has been activated.
 */
#include "game/shell/widgets/swipe/simple_swipe_container.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "game/shell/controls/ui_sound.h"
#include "game/shell/resource_names.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {
namespace {

const RegisterComponent<SimpleSwipeContainer> REGISTRATION("SimpleSwipeContainer");

}  // namespace

void SimpleSwipeContainer::Describe(Fields& fields) {
  fields.Optional("AutoSwap", AutoSwap);
  fields.Optional("AutoSwapTime", AutoSwapTime);
  fields.Optional("DefaultPages", DefaultPages);
}

void SimpleSwipeContainer::Setup(TarvoScreen& parent) {
  ParentScreen = parent;
  ResetConfiguredPagesList();
}

void SimpleSwipeContainer::ResetConfiguredPagesList() {
  // At once, because pages are found by their place among the children.
  for (SimpleSwipeComponent* page : std::exchange(ConfiguredDisplays, {})) {
    // The template's own pages are kept, because the loop below adds them again to the list just
    // emptied.
    if (page && std::ranges::count(DefaultPages, page, &Handle<SimpleSwipeComponent>::Get) == 0) {
      page->GetNode().DestroyNow();
    }
  }
  for (const auto& page : DefaultPages) {
    AddDisplay(*page);
  }
}

void SimpleSwipeContainer::AddDisplay(SimpleSwipeComponent& display) {
  display.Setup();
  ConfiguredDisplays.emplace_back(display);
  // Earlier pages need the new total too: adding a third page calls UpdateDots(3) on all three.
  for (const auto& page : ConfiguredDisplays) {
    page->UpdateDots(DisplayCount());
  }
}

SimpleSwipeComponent& SimpleSwipeContainer::AddDisplayFromTemplate(const SimpleSwipeComponent& original) {
  SimpleSwipeComponent& page = Instantiate(original, &GetNode());
  AddDisplay(page);
  return page;
}

void SimpleSwipeContainer::ActivatePageByIndex(int index) {
  for (Node* child : GetNode().Children()) {
    auto* page = child->Get<SimpleSwipeComponent>();
    // The index counts all children, pages or not. One that matches no page hides them all and
    // leaves CurrentDisplay as it was.
    const bool isShown = page && child->SiblingIndex() == index;
    if (isShown) CurrentDisplay = page;
    page ? page->Activate(isShown) : child->SetActive(false);
  }
}

void SimpleSwipeContainer::ShowNextDisplay(bool isForward) {
  if (!CurrentDisplay) return;
  const int count = GetNode().ChildCount();
  // Adding count - 1 steps back without going negative: with 3 children, from 0 it gives (0 + 2) %
  // 3 = 2.
  const int next = (CurrentDisplay->GetNode().SiblingIndex() + (isForward ? 1 : count - 1)) % count;
  CurrentDisplay->ActivateTransition(/*changePromo=*/true, [this, next] {
    ActivatePageByIndex(next);
    OnElementSwiped(*CurrentDisplay);
  });
}

void SimpleSwipeContainer::CancelSwipe() {
  if (CurrentDisplay) CurrentDisplay->ActivateTransition(/*changePromo=*/false, {});
}

void SimpleSwipeContainer::OnPointerDown(PointerEvent& pointer) {
  if (!ParentScreen || !ParentScreen->IsInteractable()) return;
  // Shares ownership of the event, since Update reads the moving position from it later.
  PHandle = {.EvtData = pointer.shared_from_this(), .StartPos = pointer.Position};
  AutoSwapTimer = 0;
}

void SimpleSwipeContainer::OnPointerUp(PointerEvent& pointer) {
  // Taken out before the checks, so the press ends even if the screen has stopped taking input.
  const auto press = std::exchange(PHandle, std::nullopt);
  if (!press || !TakesInput()) return;
  AutoSwapTimer = 0;
  const float distance = pointer.Position.x - press->StartPos.x;
  // Update clears isTap on movement, so a finger that wanders and returns to its start cancels
  // instead of clicking.
  if (press->isTap && pointer.Position == press->StartPos) {
    UISound::Play(ResourceConstants::AUDIO_BUTTONPRESS_START);
    OnElementClicked(*CurrentDisplay);
  } else if (std::abs(distance) > SWIPE_RELEASE_THRESHOLD) {
    ShowNextDisplay(distance > 0);
    UISound::Play(ResourceConstants::AUDIO_UI_ITEM_SCROLL);
  } else {
    CancelSwipe();
  }
}

void SimpleSwipeContainer::Update() {
  if (!TakesInput()) return;
  if (PHandle) {
    const PointerEvent& pointer = *PHandle->EvtData;
    if (!pointer.IsMoving()) return;
    PHandle->isTap = false;
    // Both points are converted first, so the offset is in the container's units, as ScrubSliding
    // expects, and not in pixels.
    CurrentDisplay->ScrubSliding(LocalX(pointer, pointer.Position) - LocalX(pointer, PHandle->StartPos));
  } else if (AutoSwap && (AutoSwapTimer += Time::DeltaTime()) > AutoSwapTime) {
    AutoSwapTimer = 0;
    ShowNextDisplay(/*isForward=*/false);
  }
}

bool SimpleSwipeContainer::TakesInput() const {
  return ParentScreen && ParentScreen->IsInteractable() && CurrentDisplay;
}

float SimpleSwipeContainer::LocalX(const PointerEvent& pointer, Vec2 screenPoint) const {
  return RectOf(*this).ScreenToLocal(screenPoint, pointer.PressCamera).value_or(Vec2(0)).x;
}

}  // namespace tarvo
