#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Keeps blob shadows on the floor under a character's joints. Its template is "CharacterShadow".
class CharacterShadow : public Component {
 public:
  /// Just above the floor, so that the two do not flicker.
  static constexpr float Y_OFFSET = 0.001f;

  void Describe(Fields& fields) override;

  /// In local mode the floor is at this node's height and the shadows have `scale`; otherwise it is the
  /// world's floor, and each shadow is scaled like its joint.
  void Init(const Node& characterRoot, bool isLocal, float scale);

 private:
  struct ShadowAssignment {
    void Describe(Fields& fields) { fields.Required("jointName", jointName); }

    /// The whole path from the model's root.
    std::string jointName;
    Handle<Node> joint;
    Handle<Node> shadow;
  };

  void OnCreate() override;
  void Update() override;

  std::vector<ShadowAssignment> shadowAssignments;
  Handle<Node> shadowTemplate;
  bool lockRotation = true;
  bool localMode = false;
  float localScale = 1;
};

}  // namespace tarvo
