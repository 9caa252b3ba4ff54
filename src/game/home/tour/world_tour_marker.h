#pragma once

#include "core/progression/world_tour.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class AdvancedProgressBar;
class Animator;
class Graphic;
class Image;
class Label;
class WorldTourScreen;

/// Marks the shadow in a marker's template.
class WorldTourMarkerShadow : public Component {};

/// One slot of the tour map: a tour with its next opponent, or a lock that counts down to the next tours.
class WorldTourMarker : public Component, public ParameterProvider {
 public:
  using TourPtr = std::shared_ptr<tarvocore::Tour>;

  enum class State { Off, On, Locked };

  /// Without a tour the marker is locked.
  static WorldTourMarker& Create(TourPtr tour, WorldTourScreen& screen, const WorldTourMarker& prefab,
                                 Node& parent);

  void Describe(Fields& fields) override;

  const TourPtr& TourData() const { return tourData; }
  void UpdateTourData(TourPtr tour);
  void ChangeState(State newState, bool showQuickly, bool hideQuickly);
  void Select() { OnMarkerSelected(*this); }
  void UnlockTour();
  void Clear();
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  Event<WorldTourMarker&> OnMarkerSelected;
  Event<const TourPtr&> OnDataUpdated;

 private:
  void ShowTour(const tarvocore::Tour& tour);
  void OnTimeTick(DateTime now);

  Handle<Animator> onStateAnimator;
  Handle<Animator> lockedStateAnimator;
  Handle<AdvancedProgressBar> progressBar;
  Handle<Label> cpText;
  Handle<Image> rewardImage;
  Handle<Image> opponentImage;
  Handle<Image> arenaImage;
  std::vector<Handle<Graphic>> difficultyColoredGraphics;
  Handle<Label> countdownText;
  Handle<Label> opponentLevelText;
  Handle<Label> challengeText;
  std::vector<Handle<Node>> timeLimitedObjects;
  Handle<Label> timeLimitedCountdownText;

  TourPtr tourData;
  Handle<WorldTourScreen> screen;
  DateTime refreshTime;
  State state = State::Off;
  RoutineHandle pictureLoad;
};

}  // namespace tarvo
