/*
 * Plays a controller's state graph: each layer has a current state, whose clip poses the node and
 * whose behaviours are called on enter, update and exit. `Animator` is the outer face and creates
 * its `Machine` on first need; the machine holds the parameters, layers and behaviour instances.
 * Each frame a layer enters or updates its state, makes at most one jump and shows its pose, and
 * used triggers are cleared after all layers. Callbacks can reset or replace the machine halfway,
 * so the steps keep checking whether they may go on.
 */
#include "engine/anim/animator.h"

#include <algorithm>

#include "base/log.h"
#include "engine/anim/pose.h"

namespace tarvo {
namespace {

const RegisterComponent<Animator> REGISTRATION("Animator");

/// A state with no clip is over on its first update.
constexpr float SHORTEST_STATE = 1e-3f;

// Every machine gets its own behaviours with the authored field values, so what they change at run
// time does not reach the controller that others may share.
std::unique_ptr<StateBehaviour> Instantiate(const StateGraph::Behaviour& authored) {
  auto behaviour = authored.Create();
  CopyContext context;
  Fields::Of(*behaviour).CopyFrom(Fields::Of(*authored.Prototype), context);
  return behaviour;
}

}  // namespace

/// One run of a controller. A callback may reset, replace or destroy the animator in the middle of a step;
/// the step keeps this object alive and stops calling back once it has been interrupted.
class Animator::Machine {
 public:
  struct Jump {
    std::size_t state = 0;
    float normalizedTime = 0;
    float fade = 0;
  };

  struct Layer {
    // Points into the controller's graph, which the machine's own `controller` pointer keeps
    // alive.
    const StateGraph::Layer* graph;
    Pose pose;
    std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // By state.
    std::size_t state = 0;
    float normalizedTime = 0;
    bool hasEntered = false;
    // Set by `Play` and consumed by the layer's next step.
    std::optional<Jump> requested;
  };

  explicit Machine(Animator& owner) : owner(owner), controller(owner.controller) {
    for (const auto& graph : controller->Graph().Layers) {
      Layer& layer = Layers.emplace_back(Layer{.graph = &graph, .pose = Pose(owner.GetNode())});
      for (const auto& state : graph.States) {
        // A list is added even for a state without behaviours, so that the lists can be indexed by
        // state number.
        std::ranges::transform(state.Behaviours, std::back_inserter(layer.behaviours.emplace_back()),
                               Instantiate);
      }
    }
    Reset();
  }

  // Goes back to default parameters and the first state without any exit callbacks; the next step
  // enters again. The behaviour objects stay the same, with whatever they have stored.
  void Reset() {
    interrupted = true;
    Parameters.clear();
    for (const auto& parameter : controller->Graph().Parameters) {
      Parameters.push_back(parameter.Default);
    }
    for (Layer& layer : Layers) {
      layer.state = 0;
      layer.normalizedTime = 0;
      layer.hasEntered = false;
      layer.requested.reset();
      layer.pose.StartFade(0);
    }
  }

  void Step(float seconds) {
    interrupted = false;
    for (Layer& layer : Layers) {
      if (IsRunning()) Step(layer, seconds);
    }
    // Only now, so that one trigger can move several layers.
    for (const std::size_t trigger : std::exchange(usedTriggers, {})) {
      // After a reset the parameters already hold their defaults, which must not be overwritten
      // with 0.
      if (!interrupted) Parameters[trigger] = 0;
    }
  }

  /// A trigger that a callback sets again after it was used in this step stays set.
  void Set(std::size_t parameter, float value) {
    Parameters[parameter] = value;
    std::erase(usedTriggers, parameter);
  }

  AnimatorStateInfo Info(const Layer& layer) const {
    const auto& state = layer.graph->States[layer.state];
    const auto& clip = ClipOf(layer);
    return {.ShortNameHash = NameHash(state.Name),
            .TagHash = NameHash(state.Tag),
            .NormalizedTime = layer.normalizedTime,
            .Length = Length(layer) / state.Speed,
            .Loop = clip && clip->Loops};
  }

  std::vector<Layer> Layers;
  std::vector<float> Parameters;

 private:
  using Callback = void (StateBehaviour::*)(Animator&, const AnimatorStateInfo&);

  // False once a callback has reset the machine or destroyed the animator.
  bool IsRunning() const { return !interrupted && owner; }

  const std::shared_ptr<Clip>& ClipOf(const Layer& layer) const {
    return controller->ClipOf(layer.graph->States[layer.state]);
  }

  float Length(const Layer& layer) const {
    const auto& clip = ClipOf(layer);
    // The lower limit also keeps the division in `Update` away from zero.
    return std::max(clip ? clip->Length() : 0, SHORTEST_STATE);
  }

  void Step(Layer& layer, float seconds) {
    auto jump = std::exchange(layer.requested, std::nullopt);
    if (!layer.hasEntered) {
      // The first step enters the requested state, or state 0 without a request, and does not
      // advance time. Emptying `jump` here prevents a second switch to the same state below.
      Enter(layer, std::exchange(jump, std::nullopt).value_or(Jump()));
    } else if (!jump) {
      Update(layer, seconds);
    }
    // A `Play` made by a callback during this step takes precedence over transitions and is
    // carried out in the next step.
    if (!jump && !layer.requested && IsRunning()) jump = TakeTransition(layer);
    if (jump) Switch(layer, *jump);
    // Comes last, so that a state entered by a jump is already visible in this frame.
    if (IsRunning()) layer.pose.Show(ClipOf(layer), layer.normalizedTime * Length(layer));
  }

  void Enter(Layer& layer, const Jump& entry) {
    for (const auto& state : layer.graph->States) {
      layer.pose.Include(controller->ClipOf(state));
    }
    // Set before the callbacks run, so that a reset made by one of them is not undone afterwards.
    layer.hasEntered = true;
    layer.state = entry.state;
    layer.normalizedTime = entry.normalizedTime;
    Notify(layer, layer.state, &StateBehaviour::OnStateEnter, Info(layer));
  }

  void Update(Layer& layer, float seconds) {
    const float length = Length(layer);
    const float before = layer.normalizedTime;
    // Time is a fraction of the length and keeps counting through loops, so 2.25 is a quarter into
    // the third. Half a second at speed 2 in a clip of 4 seconds adds 0.25.
    layer.normalizedTime += seconds * layer.graph->States[layer.state].Speed / length;
    layer.pose.AdvanceFade(seconds);
    // Holds its own reference to the clip, because a timed call may replace the controller.
    if (const auto clip = ClipOf(layer))
      owner->MakeCalls(*clip, before * length, layer.normalizedTime * length);
    if (layer.behaviours[layer.state].empty()) return;
    Notify(layer, layer.state, &StateBehaviour::OnStateUpdate, Info(layer));
  }

  std::optional<Jump> TakeTransition(const Layer& layer) {
    for (const auto& transition : layer.graph->FromAnyState) {
      // Without a trigger, a transition to the current state is skipped; a condition that stays
      // true would otherwise restart the state in every step.
      if ((transition.To != layer.state || transition.HasTrigger) && IsOpen(layer, transition)) {
        return Take(transition);
      }
    }
    for (const auto& transition : layer.graph->States[layer.state].Transitions) {
      if (IsOpen(layer, transition)) return Take(transition);
    }
    return std::nullopt;
  }

  bool IsOpen(const Layer& layer, const StateGraph::Transition& transition) const {
    // Compared with the running count, so an exit time of 0.9 stays open in later loops, at 1.2
    // for instance. A transition without conditions needs nothing more.
    if (transition.ExitTime && layer.normalizedTime < *transition.ExitTime) return false;
    return std::ranges::all_of(transition.Conditions, [this](const StateGraph::Condition& condition) {
      return condition.Holds(Parameters[condition.Parameter]);
    });
  }

  Jump Take(const StateGraph::Transition& transition) {
    for (const auto& condition : transition.Conditions) {
      // Merely noted here, so that layers stepped later still see the trigger. Two layers may note
      // the same one, and `Set` removes both entries.
      if (controller->Graph().Parameters[condition.Parameter].IsTrigger)
        usedTriggers.push_back(condition.Parameter);
    }
    return {.state = transition.To, .fade = transition.Fade};
  }

  void Switch(Layer& layer, const Jump& jump) {
    // Taken before the state changes, so the exit callbacks are told about the state being left.
    // `CurrentState` already reports the new one to them.
    const auto leftInfo = Info(layer);
    const auto left = std::exchange(layer.state, jump.state);
    layer.normalizedTime = jump.normalizedTime;
    layer.pose.StartFade(jump.fade);
    // Every behaviour hears of the exit, also when an earlier one switches the node off.
    for (const auto& behaviour : layer.behaviours[left]) {
      if (owner) Call(*behaviour, &StateBehaviour::OnStateExit, leftInfo);
    }
    // Skipped if an exit callback has reset or destroyed the animator.
    Notify(layer, layer.state, &StateBehaviour::OnStateEnter, Info(layer));
  }

  void Notify(Layer& layer, std::size_t state, Callback callback, const AnimatorStateInfo& info) {
    for (const auto& behaviour : layer.behaviours[state]) {
      if (IsRunning()) Call(*behaviour, callback, info);
    }
  }

  void Call(StateBehaviour& behaviour, Callback callback, const AnimatorStateInfo& info) {
    // An exception ends this one callback; the remaining behaviours and layers continue. The
    // callback may have destroyed the animator before it threw, hence the check on `owner`.
    try {
      (behaviour.*callback)(*owner, info);
    } catch (const std::exception& error) {
      Log::Error("{}: a state behaviour failed: {}", owner ? owner->GetNode().Path() : "", error.what());
    }
  }

  const Handle<Animator> owner;
  const std::shared_ptr<AnimatorController> controller;
  std::vector<std::size_t> usedTriggers;
  bool interrupted = false;
};

Animator::Animator() : AnimationDriver(Pass::Animators) {}

Animator::~Animator() = default;

void Animator::Describe(Fields& fields) {
  AnimationDriver::Describe(fields);
  fields.Optional("controller", controller);
}

void Animator::SetController(std::shared_ptr<AnimatorController> value) {
  // Detached first, then reset, which stops a step that is still running. Parameter values are
  // lost even when the same controller is set again.
  if (const auto old = std::exchange(machine, nullptr)) {
    old->Reset();
    // The next machine takes what it finds as the resting values.
    for (auto& layer : old->Layers) {
      layer.pose.Show(nullptr, 0);
    }
  }
  controller = std::move(value);
}

void Animator::Reset() {
  if (machine) machine->Reset();
}

bool Animator::HasParameter(std::string_view name) const {
  return controller && controller->Graph().FindParameter(name);
}

void Animator::ResetTrigger(std::string_view name) {
  // Unlike `SetFloat`, ignores an unknown name without a warning.
  if (HasParameter(name)) SetFloat(name, 0);
}

void Animator::SetFloat(std::string_view name, float value) {
  if (!controller) return;
  if (const auto parameter = controller->Graph().FindParameter(name)) {
    // Creates the machine if needed, so values set before the first frame are kept.
    GetMachine()->Set(*parameter, value);
  } else {
    Log::Warning("{}: the animator has no parameter {}", GetNode().Path(), name);
  }
}

float Animator::GetFloat(std::string_view name) const {
  const auto parameter = controller ? controller->Graph().FindParameter(name) : std::nullopt;
  return parameter ? GetMachine()->Parameters[*parameter] : 0;
}

bool Animator::HasState(std::string_view name, int layer) const {
  return controller && controller->Graph().Layers.at(layer).FindState(name);
}

void Animator::Play(std::string_view state, float normalizedTime, int layer) {
  if (!controller) return;
  if (const auto index = controller->Graph().Layers.at(layer).FindState(state)) {
    // Takes effect in the layer's next step, without a fade; until then `CurrentState` and
    // `HasFinished` still answer for the old state. A second call before that step replaces the
    // first.
    GetMachine()->Layers[layer].requested = {.state = *index, .normalizedTime = normalizedTime};
  } else {
    Log::Warning("{}: the animator has no state {}", GetNode().Path(), state);
  }
}

// Before the first step this describes state 0, although it has not been entered. Without a
// controller the result is a default one.
AnimatorStateInfo Animator::CurrentState(int layer) const {
  const Machine* running = GetMachine();
  return running ? running->Info(running->Layers.at(layer)) : AnimatorStateInfo();
}

bool Animator::HasFinished(std::string_view state, int layer) const {
  const auto current = CurrentState(layer);
  // A looping state counts as finished after its first pass and remains so.
  return current.IsName(state) && current.NormalizedTime >= 1;
}

void Animator::OnDisable() {
  // Switching off just the component keeps the state, and play resumes from there; an inactive
  // node starts over.
  if (!GetNode().IsActiveInHierarchy()) Reset();
}

void Animator::Advance(float seconds) {
  // The copied pointer keeps the machine alive until the step returns, even if a callback replaces
  // the controller.
  if (GetMachine()) std::shared_ptr(machine)->Step(seconds);
}

Animator::Machine* Animator::GetMachine() const {
  if (!machine && controller) machine = std::make_shared<Machine>(const_cast<Animator&>(*this));
  return machine.get();
}

// The pointers belong to the machine: they survive `Reset` but not `SetController`.
std::vector<StateBehaviour*> Animator::Behaviours() const {
  std::vector<StateBehaviour*> all;
  if (!GetMachine()) return all;
  for (const auto& layer : machine->Layers) {
    for (const auto& ofState : layer.behaviours) {
      for (const auto& behaviour : ofState) {
        all.push_back(behaviour.get());
      }
    }
  }
  return all;
}

}  // namespace tarvo
