/*
 * Samples performances into evenly spaced poses and reduces them to sparse JSON keys. BakeClips
 * samples all clips first, because whether a joint's property is written depends on every clip
 * together. ReadTrack then pulls one property of one joint out of the frames, and WriteTrack keeps
 * the frames that interpolation could not restore.
 */
#include "pack/model/clip_baker.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

constexpr float FRAMES_PER_SECOND = 30;
/// In metres, in scale and in quaternion parts, where it is a little under half a degree.
constexpr float TOLERANCE = 0.003f;

// Name is the key in the clip and Channels tells how many parts of the vector are written.
// ReadTrack recognises the quaternion by the address of QUATERNION, so properties must be passed
// by reference and not copied.
struct Property {
  const char* Name;
  int Channels;
  glm::vec4 (*Read)(const JointPose&);
};

glm::vec4 ReadQuaternion(const JointPose& pose) {
  const glm::quat turn = glm::quat_cast(Rotation(pose.Turn));
  return {turn.x, turn.y, turn.z, turn.w};
}

constexpr Property OFFSET{"offset", 3, [](const JointPose& pose) { return glm::vec4(pose.Move, 0); }};
constexpr Property QUATERNION{"quaternion", 4, ReadQuaternion};
constexpr Property SCALE{"scale", 3, [](const JointPose& pose) { return glm::vec4(pose.Size, 0); }};
constexpr const Property* PROPERTIES[] = {&OFFSET, &QUATERNION, &SCALE};

using Frames = std::vector<Pose>;
using Track = std::vector<glm::vec4>;

Frames SampleFrames(const Skeleton& rig, const Performance& performance) {
  // Rounding up makes the steps slightly shorter than a thirtieth of a second where needed, so the
  // last frame lands on the end. A length of 0.5 gives 15 steps and 16 frames.
  const float steps = std::ceil(performance.Length() * FRAMES_PER_SECOND);
  Frames frames;
  for (float step = 0; step <= steps; ++step) {
    frames.push_back(performance.Sample(rig, performance.Length() * step / steps));
  }
  return frames;
}

Track ReadTrack(const Frames& frames, int joint, const Property& property) {
  Track track;
  for (const Pose& pose : frames) {
    const glm::vec4 value = property.Read(pose[joint]);
    // A quaternion and its negative are one rotation; only the nearer of the two blends the short way.
    const bool flip = &property == &QUATERNION && !track.empty() && glm::dot(value, track.back()) < 0;
    track.push_back(flip ? -value : value);
  }
  return track;
}

// Compares with one fixed value and not with the previous sample, so a slow drift is noticed too.
bool StaysAt(const Track& track, glm::vec4 value) {
  return std::ranges::all_of(track, [&](glm::vec4 sample) { return glm::distance(sample, value) < 1e-5f; });
}

bool IsStraight(const Track& track, size_t from, size_t to) {
  // Tests just the frames between the ends, so neighbouring frames count as straight.
  for (size_t i = from + 1; i < to; ++i) {
    const float share = static_cast<float>(i - from) / static_cast<float>(to - from);
    if (glm::distance(track[i], glm::mix(track[from], track[to], share)) > TOLERANCE) {
      return false;
    }
  }
  return true;
}

Json Rounded(double number) {
  // Keeps four decimals. Adding 0.0 turns a negative zero, as from -0.00001, into a plain zero.
  return std::round(number * 1e4) / 1e4 + 0.0;
}

Json WriteTrack(const Track& track, const Property& property, float length, bool snaps) {
  Json keys = Json::Array();
  size_t lastKey = 0;
  const auto addKey = [&](size_t frame) {
    Json value = Json::Array();
    for (int channel = 0; channel < property.Channels; ++channel) {
      value.Push(Rounded(track[frame][channel]));
    }
    const double time =
        static_cast<double>(length) * static_cast<double>(frame) / static_cast<double>(track.size() - 1);
    keys.Push(Json::Array({Rounded(time), value, snaps ? "step" : "linear"}));
    lastKey = frame;
  };
  // The first frame gets a key even when nothing moves, and a still track ends with that single
  // key.
  addKey(0);
  if (StaysAt(track, track.front())) {
    return keys;
  }
  for (size_t frame = 1; frame < track.size(); ++frame) {
    // A snapping track gets a key where the value changes. Otherwise a key is set at the last
    // frame that a straight line from the previous key can still reach. Samples 0, 0.1, 0.2, 0.2,
    // 0.2 get keys at frames 0, 2 and 4: the line from 0 to 3 would miss frame 1 by 0.033.
    if (snaps ? track[frame] != track[lastKey]
              : frame + 1 == track.size() || !IsStraight(track, lastKey, frame + 1)) {
      addKey(frame);
    }
  }
  return keys;
}

bool IsEverPosed(const Skeleton& rig, const std::map<std::string, Frames>& clips, int joint,
                 const Property& property) {
  // Measured against the unposed joint, not its rest, since a turned or hidden rest is mirrored too.
  const glm::vec4 unposed = property.Read({});
  // Looking at the twin as well makes a joint that rests in every clip receive the property its
  // twin moves.
  return std::ranges::any_of(clips, [&](const auto& clip) {
    return !StaysAt(ReadTrack(clip.second, joint, property), unposed) ||
           !StaysAt(ReadTrack(clip.second, rig.Twin(joint), property), unposed);
  });
}

}  // namespace

std::map<std::string, Json> BakeClips(const Skeleton& rig,
                                      const std::map<std::string, Performance>& performances) {
  std::map<std::string, Frames> sampled;
  std::map<std::string, Json> clips;
  for (const auto& [name, performance] : performances) {
    sampled[name] = SampleFrames(rig, performance);
    clips[name] = Json::Object(
        {{"length", performance.Length()}, {"loop", performance.Loops}, {"tracks", Json::Object()}});
  }
  for (int joint = 0; joint < static_cast<int>(rig.Joints.size()); ++joint) {
    // Keyed by clip. It stays empty for a joint that no clip poses, which then appears in none of
    // them.
    std::map<std::string, Json> tracks;
    for (const Property* property : PROPERTIES) {
      if (!IsEverPosed(rig, sampled, joint, *property)) {
        continue;
      }
      // Once one clip needs the property it is written to all of them, as a single key where it
      // does not move.
      for (const auto& [name, frames] : sampled) {
        tracks[name].Set(property->Name, WriteTrack(ReadTrack(frames, joint, *property), *property,
                                                    performances.at(name).Length(), rig.Joints[joint].Snaps));
      }
    }
    for (auto& [name, properties] : tracks) {
      // Find succeeds because the first loop gave each clip an empty "tracks" object.
      clips[name].Find("tracks")->Set(rig.Joints[joint].Name, std::move(properties));
    }
  }
  return clips;
}

}  // namespace tarvo::pack
