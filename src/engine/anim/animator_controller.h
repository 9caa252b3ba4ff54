#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/state_graph.h"

namespace tarvo {

/// What an `Animator` runs: a state graph, or an override of another controller that puts other clips into
/// its slots (docs/animation.md).
class AnimatorController : public Asset {
 public:
  static constexpr std::string_view KIND = "animator";

  static std::shared_ptr<AnimatorController> Decode(const AssetData& data);
  static std::shared_ptr<AnimatorController> Read(const Json& json);
  /// A new override that replaces nothing yet.
  static std::shared_ptr<AnimatorController> Override(std::shared_ptr<AnimatorController> base);

  const StateGraph& Graph() const { return *graph; }
  /// Null unless this is an override.
  const std::shared_ptr<AnimatorController>& Base() const { return base; }

  /// Takes effect at once in the animators that run this controller. No clip brings back the base's.
  void SetClip(const std::string& slot, std::shared_ptr<Clip> clip);
  /// The clip that this controller itself puts into the slot, or null.
  std::shared_ptr<Clip> OverriddenClip(std::string_view slot) const;
  const std::shared_ptr<Clip>& ClipOf(const StateGraph::State& state) const;
  /// The clips that the states play, each once.
  std::vector<std::shared_ptr<Clip>> Clips() const;

 private:
  bool HasSlot(std::string_view slot) const;

  std::shared_ptr<const StateGraph> graph;
  std::shared_ptr<AnimatorController> base;
  std::map<std::string, std::shared_ptr<Clip>, std::less<>> overrides;
};

/// The name of a controller, or a controller written in place.
template <>
struct FieldTraits<std::shared_ptr<AnimatorController>> {
  static void Read(std::shared_ptr<AnimatorController>& controller, const Json& json, ReadContext& context);
};

}  // namespace tarvo
