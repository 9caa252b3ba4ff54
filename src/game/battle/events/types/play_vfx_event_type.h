#pragma once

#include "engine/time/routine.h"
#include "game/battle/events/animation_state_event.h"

namespace tarvo {

class BattleCharacterController;

/// Plays an effect on the character, on its side's main character or on the opponent. It is authored for the
/// left side, and mirrored for the right.
class PlayVfxEventType : public AnimationStateEventPayload<PlayVfxEventType> {
 public:
  static constexpr std::string_view VFX_ROOT_NAME = "vfx_root";

  /// Tints the particles on nodes tagged "UseCharacterColor".
  static void SetCharacterColor(Node& effect, const BattleCharacterController* character);
  /// Where there is no character to ask: "l_" and "r_" trade places when mirrored. Null when not found.
  static Node* GetJoint(const Node& root, std::string jointName, bool mirrored);
  /// Of all its particle systems, switched off or not; 0 for none.
  static float GetLongestParticleDuration(Node& effect);
  /// Leaves the joint after `seconds` of game time, keeping its place in the world. One that has been put
  /// away by then stays where it was put.
  static Routine Detach(Handle<Node> effect, float seconds);

  static bool HasPropParent(const Node& node) {
    return node.Parent() && node.Parent()->Name().starts_with("prop_");
  }

  void Describe(Fields& fields) override;
  void Invoke(AnimationStateEventController& controller, int stateNameHash,
              const AnimationStateEvent& animEvent) const override;
  std::vector<const Node*> PreInstantiatedObjects() const override { return {effectTemplate, templateAlt}; }

  /// Stored as "template".
  Handle<Node> effectTemplate;
  std::string layer = "Characters";

  /// Unless it persists, it is put away after `duration`, or after that of its longest particle system.
  bool persist = false;
  bool specifyDuration = false;
  float duration = 0;

  bool attachToOpponent = false;
  bool attachToMainCharacter = false;
  /// Places it on the target's "vfx_root" and not on `jointName`.
  bool useRoot = true;
  std::string jointName;
  /// It moves with its joint: with `detach`, only for `detachTime` seconds.
  bool attached = false;
  bool detach = false;
  float detachTime = 0;

  Vec3 offset{0};
  Vec3 rotOffset{0};
  Vec3 scale{1};
  /// Whether `rotOffset` is held in the world, and whether `scale` is relative to the joint.
  bool orientWorld = true;
  bool inheritScale = true;
  /// Leaves the placement as it is on a target that stands on the right.
  bool dontFlip = false;

  // For when the character itself stands on the right.
  bool opponentUseAlt = false;
  Handle<Node> templateAlt;
  bool useAltOffset = false;
  Vec3 altOffset{0};
  Vec3 altRotOffset{0};

 private:
  bool IsSkippedOutsideBattle(int stateNameHash) const;
  BattleCharacterController* FindTarget(BattleCharacterController* own) const;
  Node& FindJoint(BattleCharacterController* target, Node& model) const;
  void Place(Node& effect, Node& joint, bool ownLeft, bool targetLeft) const;
};

}  // namespace tarvo
