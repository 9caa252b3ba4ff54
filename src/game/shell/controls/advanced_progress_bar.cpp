#include "game/shell/controls/advanced_progress_bar.h"

#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<AdvancedProgressBar> REGISTRATION("AdvancedProgressBar");

}  // namespace

void AdvancedProgressBar::Element::Describe(Fields& fields) {
  fields.Optional("sprite", sprite);
  fields.Optional("startSprite", startSprite);
  fields.Optional("endSprite", endSprite);
  fields.Optional("color", color);
  fields.Optional("material", material);
  fields.Optional("filledSprite", filledSprite);
}

Image& AdvancedProgressBar::Element::Build(Node& parent, std::string name) const {
  auto& image = parent.CreateChild(std::move(name)).Add<Image>();
  image.SetSprite(sprite);
  image.SetColor(color);
  image.SetMaterial(material);
  return image;
}

void AdvancedProgressBar::Describe(Fields& fields) {
  fields.Optional("fillMode", fillMode);
  fields.Optional("fillMethod", fillMethod);
  fields.Optional("background", background);
  fields.Optional("fill", fill);
  fields.Optional("changeWhenFilled", changeWhenFilled);
  fields.Optional("steps", steps);
  fields.Optional("stepSpacing", stepSpacing);
  fields.Optional("stepBackgroundSpacing", stepBackgroundSpacing);
  fields.Optional("stepBackground", stepBackground);
  fields.Optional("stepPadding", stepPadding);
  fields.Optional("stepBackgroundPadding", stepBackgroundPadding);
  fields.Optional("AnimationTime", AnimationTime);
  fields.Optional("fillEffectPrefab", fillEffectPrefab);
}

void AdvancedProgressBar::SetSteps(int value) {
  steps = std::max(1, value);
  BuildElements();
  OnStepsChanged(steps);
  SetProgress(progress);
}

void AdvancedProgressBar::SetProgress(float value) {
  progress = value;
  OnProgressChanged(value);
  ShowProgress();
}

void AdvancedProgressBar::SetStep(int value) {
  step = std::clamp(value, 0, Steps());
  SetProgress(StepToProgress(step));
}

float AdvancedProgressBar::StepToProgress(int value) const {
  return static_cast<float>(std::clamp(value, 0, Steps())) / Steps();
}

void AdvancedProgressBar::Animate(int from, int to, UpdateCallback onUpdate) {
  Animate(StepToProgress(from), StepToProgress(to), std::move(onUpdate));
}

void AdvancedProgressBar::Animate(float from, float to, UpdateCallback onUpdate) {
  if (AnimationTime <= 0) AnimationTime = 1;
  onProgressValueAnimUpdate = std::move(onUpdate);
  currentAnimation = {
      .to = to, .currentProgress = from, .speed = from == to ? 1 : (to - from) / AnimationTime};
}

void AdvancedProgressBar::Update() {
  if (!currentAnimation) return;
  currentAnimation->currentProgress += Time::DeltaTime() * currentAnimation->speed;
  const auto [to, current, speed] = *currentAnimation;
  if (speed > 0 ? current < to : current > to) {
    progress = current;
    if (const auto onUpdate = onProgressValueAnimUpdate) onUpdate(current);
    ShowProgress();
    return;
  }
  currentAnimation.reset();  // First, so that a listener can start the next one.
  SetProgress(to);
}

void AdvancedProgressBar::PlayEffect(bool enable) {
  isPlayingEffect = enable;
  if (enable) return;
  for (const auto& effect : fillEffects) {
    if (effect) effect->Stop();
  }
}

void AdvancedProgressBar::SetEffectPrefab(ParticleSystem* effectTemplate) {
  fillEffectPrefab = effectTemplate;
  BuildElements();
  ShowSteps();
}

void AdvancedProgressBar::BuildElements() {
  for (Node* child : GetNode().Children()) {
    child->DestroyNow();
  }
  stepViews.clear();
  fillEffects.clear();
  background.Build(GetNode(), "Background");
  for (int index = 0; index < Steps(); ++index) {
    BuildStep(index);
  }
}

void AdvancedProgressBar::BuildStep(int index) {
  const std::string name = fmt::format("Step{}", index + 1);
  Image& frame = stepBackground.value_or(background).Build(GetNode(), name + "Frame");
  frame.SetSprite(FrameSprite(index));
  Vec2 anchorMin(0);
  Vec2 anchorMax(1);
  anchorMin[Axis()] = StepToProgress(index);
  anchorMax[Axis()] = StepToProgress(index + 1);
  RectOf(frame).SetAnchors(anchorMin, anchorMax);
  InsetStep(frame, index, stepBackgroundPadding, stepBackgroundSpacing);

  Image& image = fill.Build(frame.GetNode(), name);
  image.SetType(fillMode == FillMode::Filled ? ImageType::Filled : ImageType::Sliced);
  image.SetFillMethod(fillMethod == FillMethod::Horizontal ? ImageFill::Horizontal : ImageFill::Vertical);
  InsetStep(image, index, stepPadding, stepSpacing);

  StepView& view = stepViews.emplace_back(&image);
  if (!fillEffectPrefab || !fillEffectPrefab->Get<RectTransform>()) return;
  view.Effect = fillEffects.emplace_back(Instantiate(fillEffectPrefab, &image.GetNode()));
  RectOf(*view.Effect).SetAnchors({0, 0.5f});
  RectOf(*view.Effect).SetAnchoredPosition(Vec2(0));
}

void AdvancedProgressBar::InsetStep(Image& image, int index, const Rect& padding, float spacing) const {
  Vec2 low(padding.x, padding.y);
  Vec2 high(padding.width, padding.height);
  if (index > 0) low[Axis()] = spacing / 2;
  if (index < Steps() - 1) high[Axis()] = spacing / 2;
  RectOf(image).SetOffsets(low, -high);
}

std::shared_ptr<Sprite> AdvancedProgressBar::FrameSprite(int index) const {
  const Element& look = stepBackground && stepBackground->sprite ? *stepBackground : background;
  if (Steps() > 1 && index == 0 && look.startSprite) return look.startSprite;
  if (Steps() > 1 && index == Steps() - 1 && look.endSprite) return look.endSprite;
  return look.sprite;
}

void AdvancedProgressBar::ShowProgress() {
  ShowSteps();
  OnUpdateProgressBar(progress);
}

void AdvancedProgressBar::ShowSteps() const {
  for (int index = 0; const StepView& view : stepViews) {
    if (view.Fill) ShowStep(view, progress * Steps() - index);
    ++index;
  }
}

void AdvancedProgressBar::ShowStep(const StepView& view, float local) const {
  const float amount = Clamp01(local);
  if (isPlayingEffect && view.Effect && view.Effect->IsPlaying() != (amount == local)) {
    amount == local ? view.Effect->Play() : view.Effect->Stop();
  }

  RectTransform& rect = RectOf(*view.Fill);
  Vec2 anchorMax(1);
  if (fillMode == FillMode::Stretched || !fill.sprite) {
    anchorMax[Axis()] = amount;
  } else {
    view.Fill->SetFillAmount(amount);
    if (view.Effect) RectOf(*view.Effect).SetAnchoredPosition({amount * rect.Width(), 0});
  }
  rect.SetAnchors(Vec2(0), anchorMax);
  view.Fill->SetSprite(progress >= 1 && changeWhenFilled ? fill.filledSprite : fill.sprite);
}

}  // namespace tarvo
