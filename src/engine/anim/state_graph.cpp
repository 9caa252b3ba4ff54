/*
 * Turns a controller's JSON into a StateGraph whose transitions and conditions refer to states and
 * parameters by index. Parameters are read first, because the conditions of each layer are
 * resolved against them. The top-level object then serves as the first layer, and the items of
 * "layers" follow, each with a reader of its own. A name that cannot be resolved ends the whole
 * read with a JsonError, so a caller gets a complete graph or none.
 */
#include "engine/anim/state_graph.h"

#include <algorithm>

#include "base/strings.h"

namespace tarvo {
namespace {

// A linear search that is case-sensitive and gives the first of several equal names.
template <class T>
std::optional<std::size_t> IndexByName(const std::vector<T>& items, std::string_view name) {
  const auto found = std::ranges::find(items, name, &T::Name);
  return found == items.end() ? std::nullopt : std::optional<std::size_t>(found - items.begin());
}

std::size_t Known(std::optional<std::size_t> index, std::string_view kind, const std::string& name) {
  if (!index) throw JsonError("there is no " + std::string(kind) + " \"" + name + "\"");
  return *index;
}

// Every parameter is stored as a float: `true` gives a default of 1 and `false` 0, while a trigger
// keeps the default 0.
StateGraph::Parameter ReadParameter(const std::string& name, const Json& json) {
  if (json == "trigger") return {.Name = name, .IsTrigger = true};
  return {.Name = name, .Default = json.IsBool() ? static_cast<float>(json.AsBool()) : json.AsFloat()};
}

/// Reads one layer against parameters that are already known.
class LayerReader {
 public:
  LayerReader(const StateGraph& graph, ReadContext& context) : graph(graph), context(context) {}

  StateGraph::Layer Read(const Json& json) {
    Json states;
    Json any = Json::Array();
    Fields fields;
    fields.Required("states", states);
    fields.Optional("any", any);
    fields.Read(json, context);

    // All states are entered by name before one of them is read, since a transition may lead to a
    // state further down. The slot starts as the state's name and "slot" can replace it.
    for (const auto& [name, state] : states.AsObject()) {
      layer.States.push_back({.Name = name, .Slot = name});
    }
    if (layer.States.empty()) throw JsonError("a layer needs a state");
    // The iterator advances once per member, so both passes must meet the members in the same
    // order, and States must not grow while it is in use.
    auto next = layer.States.begin();
    detail::ReadMembers(states, [&](const std::string&, const Json& state) { ReadState(*next++, state); });
    layer.FromAnyState = ReadTransitions(any);
    // A member is not moved implicitly on return, so this saves a copy. It also empties the
    // reader, which is therefore good for one layer.
    return std::move(layer);
  }

 private:
  void ReadState(StateGraph::State& state, const Json& json) {
    Json behaviours = Json::Object();
    Json transitions = Json::Array();
    Fields fields;
    fields.Optional("clip", state.Motion);
    fields.Optional("slot", state.Slot);
    fields.Optional("tag", state.Tag);
    fields.Optional("speed", state.Speed);
    fields.Optional("behaviours", behaviours);
    fields.Optional("transitions", transitions);
    fields.Read(json, context);

    detail::ReadMembers(behaviours, [&](const std::string& name, const Json& authored) {
      const auto create = StateBehaviour::Find(name);
      if (!create) throw JsonError("is not a state behaviour");
      // The factory is kept beside a first instance, the prototype, which receives the authored
      // fields on the next line.
      state.Behaviours.push_back({create, create()});
      Fields::Of(*state.Behaviours.back().Prototype).Read(authored, context);
    });
    state.Transitions = ReadTransitions(transitions);
  }

  std::vector<StateGraph::Transition> ReadTransitions(const Json& list) {
    std::vector<StateGraph::Transition> transitions;
    detail::ReadItems(list, [&](const Json& json) { transitions.push_back(ReadTransition(json)); });
    return transitions;
  }

  StateGraph::Transition ReadTransition(const Json& json) {
    StateGraph::Transition transition;
    std::string to;
    Json conditions = Json::Array();
    Fields fields;
    fields.Required("to", to);
    fields.Optional("if", conditions);
    fields.Optional("exitTime", transition.ExitTime);
    fields.Optional("fade", transition.Fade);
    fields.Read(json, context);

    transition.To = Known(layer.FindState(to), "state", to);
    // A single condition may be written without a list: "Jump" is read as ["Jump"].
    if (conditions.IsString()) conditions = Json::Array({conditions});
    for (const Json& text : conditions.AsArray()) {
      const auto& condition = transition.Conditions.emplace_back(ReadCondition(text.AsString()));
      transition.HasTrigger |= graph.Parameters[condition.Parameter].IsTrigger;
    }
    // A transition with neither conditions nor an exit time gets exit time 1. The test is for
    // presence, so an authored exit time of 0 stays.
    if (transition.Conditions.empty() && !transition.ExitTime) transition.ExitTime = 1;
    return transition;
  }

  /// "Name", "!Name" or "Name > 2".
  StateGraph::Condition ReadCondition(const std::string& text) const {
    using enum StateGraph::Comparison;
    // The spaces belong to the signs: "Speed > 2" splits at 5 into "Speed" and "2", but "Speed>2"
    // matches no sign and is looked up whole as a parameter name.
    constexpr std::pair<std::string_view, StateGraph::Comparison> SIGNS[] = {
        {" == ", Equal}, {" != ", NotEqual}, {" > ", Greater}, {" < ", Less}};
    const auto parameter = [this](const std::string& name) {
      return Known(graph.FindParameter(name), "parameter", name);
    };
    for (const auto& [sign, test] : SIGNS) {
      const auto at = text.find(sign);
      if (at == text.npos) continue;
      const auto value = ParseFloat(text.substr(at + sign.size()));
      if (!value) throw JsonError("\"" + text + "\" must end in a number");
      return {parameter(text.substr(0, at)), test, *value};
    }
    // Both short forms compare with the default Value of 0: "!Grounded" holds when the parameter
    // is 0, and "Grounded" when it is anything else.
    if (text.starts_with('!')) return {parameter(text.substr(1)), Equal};
    return {parameter(text), NotEqual};
  }

  const StateGraph& graph;
  ReadContext& context;
  StateGraph::Layer layer;
};

}  // namespace

bool StateGraph::Condition::Holds(float actual) const {
  switch (Test) {
    case Comparison::Equal:
      return actual == Value;
    case Comparison::NotEqual:
      return actual != Value;
    case Comparison::Greater:
      return actual > Value;
    case Comparison::Less:
      return actual < Value;
  }
  return false;
}

std::optional<std::size_t> StateGraph::Layer::FindState(std::string_view name) const {
  return IndexByName(States, name);
}

std::optional<std::size_t> StateGraph::FindParameter(std::string_view name) const {
  return IndexByName(Parameters, name);
}

StateGraph StateGraph::Read(const Json& json, ReadContext& context) {
  StateGraph graph;
  if (const Json* parameters = json.Find("parameters")) {
    detail::ReadMembers(*parameters, [&](const std::string& name, const Json& value) {
      graph.Parameters.push_back(ReadParameter(name, value));
    });
  }
  const auto readLayer = [&](const Json& layer) {
    graph.Layers.push_back(LayerReader(graph, context).Read(layer));
  };
  // The first layer's keys sit beside "parameters" and "layers", which LayerReader does not list
  // as fields. They are taken out of a copy, because the original is still needed for "layers"
  // below.
  Json firstLayer = json;
  firstLayer.Erase("parameters");
  firstLayer.Erase("layers");
  readLayer(firstLayer);
  if (const Json* layers = json.Find("layers")) detail::ReadItems(*layers, readLayer);
  return graph;
}

}  // namespace tarvo
