#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// The sounds of an animated object, which its clips and state behaviours play by number.
class PlayAnimationAudio : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Throws for an index outside the list.
  void PlayAudioEvent(int index);

 private:
  std::vector<std::string> audioEvents;
};

}  // namespace tarvo
