#pragma once

#include <string>
#include <vector>

#include "pack/model/description.h"
#include "pack/model/skeleton.h"

namespace tarvo::pack {

/// Key poses over time.
struct Performance {
  /// How a key is approached from the one before it.
  enum class Ease { Smooth, In, Out, Linear };

  struct Key {
    float Time = 0;
    Pose Held;
    Ease Approach = Ease::Smooth;
  };

  std::vector<Key> Keys;
  bool Loops = false;

  float Length() const { return Keys.back().Time; }

  /// The pose at a time, with lag applied and aims resolved.
  Pose Sample(const Skeleton& rig, float time) const;
};

/// Reads the named "poses" and the "clips" of a description for one skeleton. docs/models.md has the format.
class PoseSheet {
 public:
  PoseSheet(const Entry& sheet, const Skeleton& rig) : sheet(sheet), rig(rig) {}

  /// A pose's name, an object of joint values, or a list of these laid over each other; aims are resolved.
  Pose ReadPose(const Entry& layers) const;

  Performance ReadClip(const Entry& clip) const;

 private:
  void Apply(const Entry& layer, Pose& pose, int depth = 0) const;
  void ApplyValue(const Entry& value, Pose& pose) const;
  Performance::Key ReadKey(const Entry& entry, const Entry& base) const;

  Entry sheet;
  const Skeleton& rig;
};

}  // namespace tarvo::pack
