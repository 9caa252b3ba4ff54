/*
 * Turns JSON into controllers and decides which clip a state plays. A plain controller holds a
 * parsed graph, while an override shares the graph of its base and adds a map from slots to clips.
 * ClipOf goes down the chain of bases until one supplies a clip, and ends at the clip written in
 * the state itself.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/assets/resources.h"

namespace tarvo {

std::shared_ptr<AnimatorController> AnimatorController::Decode(const AssetData& data) {
  return Read(Json::Parse(data.Bytes));
}

std::shared_ptr<AnimatorController> AnimatorController::Read(const Json& json) {
  auto controller = std::make_shared<AnimatorController>();
  ReadContext context;
  context.Strict = true;
  if (!json.Contains("base")) {
    controller->graph = std::make_shared<StateGraph>(StateGraph::Read(json, context));
    return controller;
  }

  Fields fields;
  fields.Required("base", controller->base);
  fields.Optional("clips", controller->overrides);
  fields.Read(json, context);
  // Must come before the loop, since HasSlot searches this graph. Overrides of overrides share the
  // one graph, so they all accept the same slots.
  controller->graph = controller->base->graph;
  for (const auto& [slot, clip] : controller->overrides) {
    if (!controller->HasSlot(slot)) throw FieldError("clips." + slot, "is not a slot of the base");
  }
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::Override(std::shared_ptr<AnimatorController> base) {
  auto controller = std::make_shared<AnimatorController>();
  // The graph is taken before the base is moved from. The base must not be null.
  controller->graph = base->graph;
  controller->base = std::move(base);
  return controller;
}

void AnimatorController::SetClip(const std::string& slot, std::shared_ptr<Clip> clip) {
  overrides[slot] = std::move(clip);
}

std::shared_ptr<Clip> AnimatorController::OverriddenClip(std::string_view slot) const {
  const auto found = overrides.find(slot);
  return found == overrides.end() ? nullptr : found->second;
}

// An entry that holds null falls through to the base, just like a missing one. The result refers
// into a map or a state, so copy it if it has to outlast a later SetClip.
const std::shared_ptr<Clip>& AnimatorController::ClipOf(const StateGraph::State& state) const {
  const auto found = overrides.find(state.Slot);
  if (found != overrides.end() && found->second) return found->second;
  return base ? base->ClipOf(state) : state.Motion;
}

std::vector<std::shared_ptr<Clip>> AnimatorController::Clips() const {
  std::vector<std::shared_ptr<Clip>> clips;
  for (const auto& layer : graph->Layers) {
    for (const auto& state : layer.States) {
      const auto& clip = ClipOf(state);
      // Compares pointers, so a clip that several states share is listed once. States with no clip
      // add nothing.
      if (clip && std::ranges::count(clips, clip) == 0) clips.push_back(clip);
    }
  }
  return clips;
}

bool AnimatorController::HasSlot(std::string_view slot) const {
  return std::ranges::any_of(graph->Layers, [slot](const StateGraph::Layer& layer) {
    return std::ranges::count(layer.States, slot, &StateGraph::State::Slot) > 0;
  });
}

void FieldTraits<std::shared_ptr<AnimatorController>>::Read(std::shared_ptr<AnimatorController>& controller,
                                                            const Json& json, ReadContext&) {
  controller = json.IsString() ? Resources::Require<AnimatorController>(json.AsString())
                               : AnimatorController::Read(json);
}

}  // namespace tarvo
