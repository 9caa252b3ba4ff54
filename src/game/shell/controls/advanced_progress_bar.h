#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Material;
class ParticleSystem;
class Sprite;

/// A bar of equal steps that shows one progress from 0 to 1 across them all. It builds its own children when
/// it starts and whenever the number of steps is set, and destroys any others.
class AdvancedProgressBar : public Component {
 public:
  enum class FillMode { Filled, Stretched };
  enum class FillMethod { Horizontal, Vertical };
  using UpdateCallback = std::function<void(float)>;

  struct Element {
    void Describe(Fields& fields);
    /// A new child that fills `parent` with this look.
    Image& Build(Node& parent, std::string name) const;

    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Sprite> startSprite;
    std::shared_ptr<Sprite> endSprite;
    Color color;
    std::shared_ptr<Material> material;
    std::shared_ptr<Sprite> filledSprite;
  };

  void Describe(Fields& fields) override;

  void Initialize() { SetSteps(steps); }
  int Steps() const { return std::max(1, steps); }
  void SetSteps(int value);
  float Progress() const { return progress; }
  /// Does not stop a running animation.
  void SetProgress(float value);
  int Step() const { return step; }
  void SetStep(int value);
  float StepToProgress(int value) const;

  // Each animation takes `AnimationTime`, and calls back on every frame but its last. Whole numbers are
  // steps.

  void Animate(int to, UpdateCallback onUpdate = {}) { Animate(step, to, std::move(onUpdate)); }
  void Animate(int from, int to, UpdateCallback onUpdate = {});
  void Animate(float to, UpdateCallback onUpdate = {}) { Animate(progress, to, std::move(onUpdate)); }
  void Animate(float from, float to, UpdateCallback onUpdate = {});
  bool IsAnimating() const { return currentAnimation.has_value(); }

  /// Lets the effect at the edge of the fill play, from the next change on, or stops it.
  void PlayEffect(bool enable);
  void SetEffectPrefab(ParticleSystem* effectTemplate);
  const std::vector<Handle<ParticleSystem>>& FillEffects() const { return fillEffects; }

  float AnimationTime = 1;
  Event<float> OnProgressChanged;  ///< Not while an animation runs, but at its end.
  Event<int> OnStepsChanged;
  Event<float> OnUpdateProgressBar;

 protected:
  /// A subclass that overrides these calls them.
  void Start() override { Initialize(); }
  void Update() override;

  Element background;
  Element fill;
  std::optional<Element> stepBackground;

 private:
  struct AnimationInfo {
    float to;
    float currentProgress;
    float speed;
  };

  struct StepView {
    Handle<Image> Fill;
    Handle<ParticleSystem> Effect = {};
  };

  int Axis() const { return static_cast<int>(fillMethod); }
  void BuildElements();
  void BuildStep(int index);
  void InsetStep(Image& image, int index, const Rect& padding, float spacing) const;
  std::shared_ptr<Sprite> FrameSprite(int index) const;
  void ShowProgress();
  void ShowSteps() const;
  void ShowStep(const StepView& view, float local) const;

  FillMode fillMode = FillMode::Filled;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool changeWhenFilled = false;
  int steps = 1;
  float stepSpacing = 0;
  float stepBackgroundSpacing = 0;
  Rect stepPadding;  // Left, bottom, right and top, like the next.
  Rect stepBackgroundPadding;
  Handle<ParticleSystem> fillEffectPrefab;

  std::vector<StepView> stepViews;
  std::vector<Handle<ParticleSystem>> fillEffects;
  bool isPlayingEffect = false;
  std::optional<AnimationInfo> currentAnimation;
  UpdateCallback onProgressValueAnimUpdate;
  float progress = 0;
  int step = 0;
};

}  // namespace tarvo
