#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animatable.h"
#include "engine/anim/clip.h"
#include "engine/scene/node.h"

namespace tarvo {

/// The properties that a set of clips drives on one tree of nodes, and their values. Each property's value
/// when it is first met is its resting value. Owned by an animator's layer or a clip player.
class Pose {
 public:
  explicit Pose(Node& root) : root(root) {}

  /// Finds what the clip drives. From now on those properties rest whenever another clip plays.
  void Include(const std::shared_ptr<Clip>& clip);
  /// Blends from the values last shown into whatever is shown next.
  void StartFade(float seconds);
  void AdvanceFade(float seconds) { fadeElapsed += seconds; }
  /// Writes the clip's values at that many seconds; with no clip, the resting values.
  void Show(const std::shared_ptr<Clip>& clip, float seconds);

 private:
  struct Target {
    Lifetime owner;
    AnimatedProperty property;
    Vec4 rest;
    bool isRotation;
  };

  struct Link {
    const Clip::Track* track;
    std::size_t target;
    bool isOffset;
  };

  struct Binding {
    std::vector<Link> links;
    /// The rotations that this clip gives as quaternions.
    std::vector<std::size_t> quaternions;
  };

  const Binding& Bind(const std::shared_ptr<Clip>& clip);
  std::optional<std::size_t> FindTarget(Node& node, const std::string& property);
  void Sample(const Binding& binding, float seconds);
  void Fade();

  Handle<Node> root;
  std::vector<Target> targets;
  std::map<std::pair<const Node*, std::string>, std::size_t> targetIndex;
  std::map<std::shared_ptr<Clip>, Binding> bindings;
  std::vector<Vec4> values;
  std::vector<Vec4> fadeStart;
  float fadeLength = 0;
  float fadeElapsed = 0;
};

}  // namespace tarvo
