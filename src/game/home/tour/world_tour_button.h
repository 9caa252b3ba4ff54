#pragma once

#include "core/progression/world_tour.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Graphic;
class Image;
class Label;
class Sprite;

/// A tour in brief, for where a marker is too large: its points, chest and difficulty.
class WorldTourButton : public Component {
 public:
  void Describe(Fields& fields) override;
  void UpdateData(const tarvocore::Tour& tour, std::shared_ptr<Sprite> reward, Color difficultyColor);
  /// Does nothing: a tour is replaced from the tour panel of the map.
  void RequestNewTour() {}

 private:
  std::vector<Handle<Graphic>> difficultyColoredGraphics;
  Handle<Label> cpText;
  Handle<Image> rewardImage;
  Handle<Node> timeLimitedTimerText;
  Handle<Node> countdownFrame;
  Handle<Node> activeFrame;
};

}  // namespace tarvo
