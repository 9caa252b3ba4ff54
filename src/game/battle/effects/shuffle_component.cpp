/*
 * Hides the current child and shows the next, on a timer or when the handler is called.
 */
#include "game/battle/effects/shuffle_component.h"

namespace tarvo {
namespace {

const RegisterComponent<ShuffleComponent> REGISTRATION("ShuffleComponent");

}  // namespace

void ShuffleComponent::Describe(Fields& fields) {
  fields.Optional("autoShuffle", autoShuffle);
  fields.Optional("shuffleTimeInterval", shuffleTimeInterval);
  fields.Optional("objectsToIgnore", objectsToIgnore);
  fields.Handler("ShuffleToNextObject", &ShuffleComponent::ShuffleToNextObject);
}

void ShuffleComponent::Update() {
  if (!autoShuffle) return;
  timeSinceShuffle += Time::DeltaTime();
  if (timeSinceShuffle < shuffleTimeInterval) return;
  ShuffleToNextObject();
  timeSinceShuffle = 0;
}

void ShuffleComponent::ShuffleToNextObject() {
  const int count = GetNode().ChildCount();
  // Also covers a node without children, where the remainder below would divide by zero.
  if (std::ssize(objectsToIgnore) >= count) return;
  // The remainder keeps the index valid if children have been removed since the last step.
  const auto current = [&] { return &GetNode().Child(currentIndex % count); };
  const auto isCurrent = [&](const Node* ignored) { return ignored == current(); };
  // With three children, the first showing and the second ignored, this hides the first, hides the
  // second in passing and stops at the third.
  do {
    current()->SetActive(false);
    currentIndex = (currentIndex + 1) % count;
  } while (std::ranges::any_of(objectsToIgnore, isCurrent));
  current()->SetActive(true);
}

}  // namespace tarvo
