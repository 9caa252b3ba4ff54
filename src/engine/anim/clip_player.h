#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/anim/animation_driver.h"

namespace tarvo {

class Pose;

/// Plays one named clip at a time on its node and the nodes below, with no state machine. A clip that does
/// not loop holds its last pose. In a template, `play` names the clip that starts whenever the player is
/// enabled.
class ClipPlayer : public AnimationDriver {
 public:
  ClipPlayer();
  ~ClipPlayer() override;

  void Describe(Fields& fields) override;

  void AddClip(const std::string& name, std::shared_ptr<Clip> clip);
  /// Null when there is none of that name.
  std::shared_ptr<Clip> GetClip(std::string_view name) const;

  /// Starts the clip from its beginning; false when there is none of that name.
  bool Play(std::string_view name) { return CrossFade(name, 0); }
  bool CrossFade(std::string_view name, float seconds);
  /// Leaves the nodes as they are.
  void Stop() { playing = nullptr; }
  bool IsPlaying(std::string_view name) const;
  void SetNormalizedTime(float value);

 protected:
  void OnEnable() override;
  void Advance(float seconds) override;

 private:
  std::map<std::string, std::shared_ptr<Clip>, std::less<>> clips;
  std::string startingClip;
  std::shared_ptr<Pose> pose;
  std::shared_ptr<Clip> playing;
  float time = 0;
  bool hasJustStarted = false;
};

}  // namespace tarvo
