#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/fields.h"
#include "engine/scene/handle.h"

namespace tarvo {

class Animator;

/// The hash by which states and tags are reported. The empty text gives 0.
constexpr int NameHash(std::string_view name) {
  std::uint32_t hash = 0;
  for (const unsigned char c : name) {
    hash = (hash ^ c) * 16777619u;
  }
  return static_cast<int>(hash);
}

struct AnimatorStateInfo {
  int ShortNameHash = 0;
  int TagHash = 0;
  /// Plays of the clip since the state was entered. It keeps growing past 1, looping or not.
  float NormalizedTime = 0;
  /// Seconds for one play.
  float Length = 0;
  bool Loop = false;

  bool IsName(std::string_view name) const { return ShortNameHash == NameHash(name); }
  bool IsTag(std::string_view tag) const { return TagHash == NameHash(tag); }
};

/// Logic attached to a state. Each animator owns its own instance for each state, with the authored fields
/// that `Describe` lists. A subclass registers itself with `RegisterStateBehaviour`.
class StateBehaviour : public Tracked, public Described {
 public:
  using Factory = std::unique_ptr<StateBehaviour> (*)();

  static void Register(std::string name, Factory factory);
  /// Null when no class has that name.
  static Factory Find(std::string_view name);

  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  /// The animator's current state is already the next one.
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

/// const RegisterStateBehaviour<FinalHitBehaviour> REGISTRATION("FinalHitBehaviour");
template <class T>
struct RegisterStateBehaviour {
  explicit RegisterStateBehaviour(std::string name) {
    StateBehaviour::Register(std::move(name),
                             []() -> std::unique_ptr<StateBehaviour> { return std::make_unique<T>(); });
  }
};

}  // namespace tarvo
