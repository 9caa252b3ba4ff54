#pragma once

#include <memory>
#include <vector>

#include "core/rules/gem_color_code.h"
#include "engine/scene/behaviour.h"

namespace tarvocore {
class AbilityDatabaseElement;
}

namespace tarvo {

class Animator;
class Image;
class Label;
class Sprite;

/// Shows what charges a skill: a group of gems of its colour in the shape that it needs, or a count of gems
/// for one that charges over several turns.
class SkillGemsComponent : public Component {
 public:
  /// One shape. Its object is named by the larger count, "x" and the smaller one, such as "3x2"; its gem and
  /// power objects are indexed by gem colour.
  struct GemGroup {
    void Describe(Fields& fields);
    void SetActive(bool state, tarvocore::GemColorCode color) const;

    Handle<Node> GroupObject;
    std::vector<Handle<Node>> GemObjects;
    std::vector<Handle<Node>> PowerObjects;
    Handle<Label> AmountText;
    Handle<Node> OverlayEffect;
    Handle<Image> SkillIcon;
  };

  static constexpr const char* SIZE_SEPARATION_CHARACTER = "x";
  static constexpr const char* SKILL_SEPARATION_STRING = "_sp_";
  static constexpr const char* SUPPORT_SEPARATION_STRING = "_as_";

  void Describe(Fields& fields) override;
  void Configure(const tarvocore::AbilityDatabaseElement& skill, bool animate);

 private:
  const GemGroup* GroupFor(const tarvocore::AbilityDatabaseElement& skill) const;
  void ShowIcon(const GemGroup& group, const std::string& skillId);

  std::vector<GemGroup> GemGroups;
  GemGroup CumulativeGemGroup;
  std::shared_ptr<Sprite> SupportIcon;

  const GemGroup* SelectedGemGroup = nullptr;
  bool Initialized = false;
  Handle<Animator> animator;
};

}  // namespace tarvo
