// The handler, and the effects that templates put beside it to shape an element by its distance from the
// middle.

#include "game/shell/widgets/scrolling/scroll_element_handler.h"

#include "engine/ui/canvas_group.h"

namespace tarvo {
namespace {

// Base of the effects: it subscribes to the handler on its own node and turns each reported
// distance into a call of `Apply`. The distance is 0 in the middle and 1 for an element one place
// away.
class ScrollElementEffect : public Component {
 protected:
  virtual void Apply(float delta, int sign) = 0;

 private:
  void OnCreate() override {
    // Looked up once, at creation. Without a handler at that moment the effect stays idle.
    if (auto* handler = Get<ScrollElementHandler>()) {
      handler->CallbackOnDeltaUpdate.Subscribe(this, &ScrollElementEffect::Apply);
    }
  }
};

class ScrollElementPositionOffset : public ScrollElementEffect {
 public:
  void Describe(Fields& fields) override {
    fields.Optional("FocusedZOffset", FocusedZOffset);
    fields.Optional("CarouselZOffset", CarouselZOffset);
  }

 private:
  void Apply(float delta, int) override {
    // Only z is replaced, so the x and y given by the layout survive. With a focused offset of 0
    // and a carousel offset of 50, a distance of 0.4 puts the element at 20.
    GetNode().SetLocalPosition(
        {Vec2(GetNode().LocalPosition()), Lerp(FocusedZOffset, CarouselZOffset, delta)});
  }

  float FocusedZOffset = 0;
  float CarouselZOffset = 0;
};

class ScrollElementRotator : public ScrollElementEffect {
 public:
  void Describe(Fields& fields) override {
    fields.Optional("FocusedRotation", FocusedRotation);
    fields.Optional("CarouselRotation", CarouselRotation);
  }

 private:
  void Apply(float delta, int sign) override {
    // The sign mirrors the turn on the two sides: with 0 focused and 40 in the carousel, the left
    // neighbour turns to -40 and the right one to 40. An element exactly in the middle counts as
    // right, so `FocusedRotation` applies unchanged.
    GetNode().SetLocalEuler(
        {0, static_cast<float>(sign) * Lerp(FocusedRotation, CarouselRotation, delta), 0});
  }

  float FocusedRotation = 0;
  float CarouselRotation = 0;
};

class ScrollElementScaler : public ScrollElementEffect {
 public:
  void Describe(Fields& fields) override {
    fields.Required("canvasGroup", canvasGroup);
    fields.Optional("minScale", minScale);
    fields.Optional("maxScale", maxScale);
    fields.Optional("minAlpha", minAlpha);
    fields.Optional("maxAlpha", maxAlpha);
    fields.Optional("hideThreshold", hideThreshold);
    fields.Optional("renderObjects", renderObjects);
  }

 private:
  void Apply(float delta, int) override {
    // The larger values belong to the middle, so the maximum comes first. With the defaults, a
    // distance of 0.5 gives scale 1.25 and alpha 0.75.
    GetNode().SetLocalScale(Vec3(Lerp(maxScale, minScale, delta)));
    canvasGroup->Alpha = Lerp(maxAlpha, minAlpha, delta);
    for (const auto& object : renderObjects) {
      // The limit itself still shows: at 2.5, an element two places away keeps these nodes and one
      // three places away loses them.
      object->SetActive(delta <= hideThreshold);
    }
  }

  Handle<CanvasGroup> canvasGroup;
  float minScale = 1;
  float maxScale = 1.5f;
  float minAlpha = 0.5f;
  float maxAlpha = 1;
  float hideThreshold = 2.5f;
  std::vector<Handle<Node>> renderObjects;
};

const RegisterComponent<ScrollElementHandler> HANDLER("ScrollElementHandler");
const RegisterComponent<ScrollElementPositionOffset> POSITION_OFFSET("ScrollElementPositionOffset");
const RegisterComponent<ScrollElementRotator> ROTATOR("ScrollElementRotator");
const RegisterComponent<ScrollElementScaler> SCALER("ScrollElementScaler");

}  // namespace

void ScrollElementHandler::UpdateDelta(float newDelta, int sign) {
  // Both fields are stored before the event, so a listener that reads the handler sees the same
  // values as its arguments.
  ScrollingDelta = newDelta;
  ScrollingSign = sign;
  CallbackOnDeltaUpdate.Raise(newDelta, sign);
}

}  // namespace tarvo
