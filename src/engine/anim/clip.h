#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/assets/asset.h"
#include "engine/render/counted.h"

namespace tarvo {

/// Curves that drive properties of a tree of nodes, and calls at given moments (docs/animation.md).
/// Shared by all that play it, so it must not change once it has been played.
class Clip : public Asset, public Counted<Clip> {
 public:
  static constexpr std::string_view KIND = "clip";
  static constexpr int ALL_CHANNELS = -1;

  struct Track {
    std::string Path;
    std::string Property;
    int Channel = ALL_CHANNELS;
    Curve Values;
  };

  struct TimedCall {
    float Time = 0;
    std::string Handler;
    Json Argument;

    void Describe(Fields& fields);
  };

  static std::shared_ptr<Clip> Decode(const AssetData& data);
  static std::shared_ptr<Clip> Read(const Json& json);

  /// `property` may end in a channel, as in "position.x". Replaces an earlier curve for the same thing.
  void SetCurve(std::string_view path, std::string_view property, Curve curve);

  const std::vector<Track>& Tracks() const { return tracks; }
  const std::vector<TimedCall>& Calls() const { return calls; }
  /// Seconds: as authored, or else up to the last key or call.
  float Length() const { return authoredLength > 0 ? authoredLength : lastMoment; }
  /// The bytes that its curves and calls hold.
  std::size_t MemorySize() const;

  bool Loops = false;
  /// Tracks for nodes that are not there are skipped without a warning.
  bool IsPartial = false;

 private:
  void ReadProperty(const std::string& path, const std::string& property, const Json& json);

  std::vector<Track> tracks;
  std::vector<TimedCall> calls;
  float authoredLength = 0;
  float lastMoment = 0;
};

/// The name of a clip, or a clip written in place.
template <>
struct FieldTraits<std::shared_ptr<Clip>> {
  static void Read(std::shared_ptr<Clip>& clip, const Json& json, ReadContext& context);
};

}  // namespace tarvo
