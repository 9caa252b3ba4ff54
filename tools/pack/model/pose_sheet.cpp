/*
 * Turns entries of a pose sheet into joint values, and blends the resulting keys into a pose for a
 * moment in time. ReadClip calls ReadKey for each key, which starts from the rest pose and lays
 * the base and then the key's own items over it. Apply follows names and lists down to objects,
 * whose values ApplyValue writes to the joints. Throughout, entry i of a pose belongs to joint i
 * of the skeleton. Keys are stored with their aims unresolved; Sample resolves them after
 * blending.
 */
#include "pack/model/pose_sheet.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvo::pack {
namespace {

// Lists count towards this as well as names. Without a limit, a pose that names itself would
// recurse until the stack runs out.
constexpr int MAX_POSE_DEPTH = 16;

const std::map<std::string, Performance::Ease> EASES = {
    {"in", Performance::Ease::In}, {"out", Performance::Ease::Out}, {"linear", Performance::Ease::Linear}};

// Every curve runs from 0 to 1. At a share of 0.25, Smooth gives about 0.16, In 0.06, Out 0.44 and
// Linear 0.25.
float Eased(Performance::Ease ease, float share) {
  switch (ease) {
    case Performance::Ease::Smooth:
      return share * share * (3 - 2 * share);
    case Performance::Ease::In:
      return share * share;
    case Performance::Ease::Out:
      return share * (2 - share);
    case Performance::Ease::Linear:
      break;
  }
  return share;
}

/// A lagging joint catches up towards the end of a clip that does not loop, so that it ends on the last key.
float LaggedTime(const Performance& clip, float time, float lag) {
  if (lag <= 0) {
    return time;
  }
  if (clip.Loops) {
    // Adding the length wraps a time before the start round to the end: in a loop of 2 s, time 0.1
    // with lag 0.3 gives 1.8.
    return std::fmod(time - lag + clip.Length(), clip.Length());
  }
  // The lag is cut to half of the time that remains. With length 2 and lag 0.4, time 1 gives 0.6,
  // time 1.8 gives 1.7 and time 2 gives 2. Early times are held at 0.
  return std::max(time - std::min(lag, (clip.Length() - time) / 2), 0.0f);
}

}  // namespace

Pose Performance::Sample(const Skeleton& rig, float time) const {
  Pose pose;
  for (const Joint& joint : rig.Joints) {
    const float at = LaggedTime(*this, time, joint.Lag);
    // The search skips the first and last keys, so there is a key on both sides whatever the time.
    // This needs at least two keys, which ReadClip enforces.
    const auto next = std::ranges::upper_bound(Keys.begin() + 1, Keys.end() - 1, at, {}, &Key::Time);
    const float share = std::clamp((at - next[-1].Time) / (next->Time - next[-1].Time), 0.0f, 1.0f);
    // A joint that snaps keeps the earlier key's value until the share reaches 1.
    const float blend = joint.Snaps ? std::floor(share) : Eased(next->Approach, share);
    // One joint is added in each round, so the size of the pose so far is the index of the current
    // joint.
    const JointPose& from = next[-1].Held[pose.size()];
    const JointPose& to = next->Held[pose.size()];
    pose.push_back({glm::mix(from.Move, to.Move, blend), glm::mix(from.Turn, to.Turn, blend),
                    glm::mix(from.Size, to.Size, blend)});
  }
  rig.ResolveAims(pose);
  return pose;
}

Pose PoseSheet::ReadPose(const Entry& layers) const {
  Pose pose = rig.RestPose();
  Apply(layers, pose);
  rig.ResolveAims(pose);
  return pose;
}

Performance PoseSheet::ReadClip(const Entry& clip) const {
  clip.AllowOnly("base loop keys like");
  // With "like", the keys and the loop flag come from the move, and those of the clip itself are
  // not read. Only its "base" takes precedence over the move's.
  const Entry source = clip["like"] ? sheet["moves"][clip["like"].Text()] : clip;
  if (!source) {
    clip["like"].Fail("there is no such move");
  }
  Performance performance{.Keys = {}, .Loops = source["loop"].Flag()};
  for (const Entry& entry : source["keys"].Children()) {
    const Performance::Key key = ReadKey(entry, clip["base"] ? clip["base"] : source["base"]);
    // The test for an empty list comes first because Length() reads the last key. Rising times
    // also keep Sample from dividing by zero.
    if (performance.Keys.empty() ? key.Time != 0 : key.Time <= performance.Length()) {
      entry.Fail("key times must start at 0 and rise");
    }
    performance.Keys.push_back(key);
  }
  if (performance.Keys.size() < 2) {
    clip.Fail("expected at least two keys");
  }
  return performance;
}

Performance::Key PoseSheet::ReadKey(const Entry& entry, const Entry& base) const {
  const std::vector<Entry> items = entry.Children();
  if (items.empty()) {
    entry.Fail("expected a time and poses");
  }
  // A key does not build on the key before it: a joint that it leaves out returns to the base or
  // rest pose.
  Performance::Key key{.Time = items.front().Number(), .Held = rig.RestPose()};
  Apply(base, key.Held);
  for (size_t i = 1; i < items.size(); ++i) {
    // The names of the eases win over poses of the same name here. Such a pose can still be
    // reached from inside a nested list.
    if (items[i].Value().IsString() && EASES.contains(items[i].Text())) {
      key.Approach = EASES.at(items[i].Text());
    } else {
      Apply(items[i], key.Held);
    }
  }
  return key;
}

void PoseSheet::Apply(const Entry& layer, Pose& pose, int depth) const {
  if (layer.Value().IsString()) {
    const Entry named = sheet["poses"][layer.Text()];
    if (!named || depth > MAX_POSE_DEPTH) {
      layer.Fail(
          fmt::format(fmt::runtime(named ? "the pose \"{}\" is made of itself" : "there is no pose \"{}\""),
                      layer.Text()));
    }
    Apply(named, pose, depth + 1);
    return;
  }
  for (const Entry& child : layer.Children()) {
    if (layer.Value().IsArray()) {
      Apply(child, pose, depth + 1);
    } else {
      ApplyValue(child, pose);
    }
  }
}

void PoseSheet::ApplyValue(const Entry& value, Pose& pose) const {
  // "+head.move" splits into adding, the name "head" and the channel ".move". Without a dot the
  // channel is empty, which means a turn.
  const bool adds = value.Name().starts_with('+');
  const std::string key = value.Name().substr(adds ? 1 : 0);
  const std::string name = key.substr(0, key.find('.'));
  const std::string channel = key.substr(name.size());
  if (!channel.empty() && channel != ".move" && channel != ".size") {
    value.Fail("expected a joint's name, alone or with \".move\" or \".size\"");
  }

  bool found = false;
  for (size_t i = 0; i < pose.size(); ++i) {
    const std::string& joint = rig.Joints[i].Name;
    // "arm" sets "arm", "l_arm" and "r_arm" alike, while "l_arm" sets that side alone.
    if (joint != name && joint != "l_" + name && joint != "r_" + name) {
      continue;
    }
    found = true;
    // Values are written as for the right side, so that the same numbers mean the same on either.
    const float side = joint.starts_with("l_") ? -1 : 1;
    if (channel == ".size") {
      // For sizes, "+" multiplies: 1.2 on top of 1.5 gives 1.8. The lower bound keeps an axis from
      // shrinking to zero.
      pose[i].Size = glm::max(value.Vector() * (adds ? pose[i].Size : glm::vec3(1)), HIDDEN_SCALE);
    } else if (channel == ".move") {
      pose[i].Move = value.Vector() * glm::vec3(side, 1, 1) + (adds ? pose[i].Move : glm::vec3(0));
    } else {
      // A mirror image across X keeps turns about X and reverses those about Y and Z, whereas a
      // move reverses in X alone.
      pose[i].Turn = value.Vector() * glm::vec3(1, side, side) + (adds ? pose[i].Turn : glm::vec3(0));
    }
  }
  if (!found) {
    value.Fail(fmt::format("there is no joint \"{}\"", name));
  }
}

}  // namespace tarvo::pack
