#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/maths.h"

namespace tarvo {

class CharacterDefinition;
class Clip;
class CustomAnimObject;
class CustomAnimationGroup;
class Node;
class Sprite;
struct Curve;

/// What a model is going to do: fight, support, stand in a menu, or show its moves. The last two have a
/// controller only.
enum class AnimType { Battle, Support, Select, Info, EditorBattle, EditorInfo };

enum class DefinitionType { BattleDef };

enum class IconType {
  None,
  CharacterPortrait,
  HealthbarSupport,
  Selection,
  RewardIcon,
  SupportButton,
  Skill1Button,
  Skill2Button,
  Skill3Button,
  ShopFragments,
  SuperTransition,
  PlayerProfilePortrait,
};

enum class SkillIconType { Full, Card, Mini };

/// Finds everything that a character shows by its id: model, definition, icons and colours.
///
/// Every callback comes exactly once, with null on failure, and usually in a later frame: bind it with
/// `WhileAlive`, or pass an `Answer`. Main thread only.
class CharacterLoader {
 public:
  using AnimType = tarvo::AnimType;
  using DefinitionType = tarvo::DefinitionType;
  using IconType = tarvo::IconType;
  using SkillIconType = tarvo::SkillIconType;

  using LoadModelCallback = std::function<void(Node*)>;
  using LoadDefinitionCallback = std::function<void(std::shared_ptr<CharacterDefinition>)>;
  using LoadIconCallback = std::function<void(std::shared_ptr<Sprite>)>;
  using Clips = std::map<std::string, std::shared_ptr<Clip>>;
  /// Property names by their index in an object's `PropertyNames`.
  using PropertyNameMap = std::map<std::string, int>;
  /// For each model id its colour sets, each a list of "#RRGGBB".
  using ColorTable = std::map<std::string, std::vector<std::vector<std::string>>>;

  /// Answers a new root node with its animator, persistent effects, event groups and colours. The caller owns
  /// it. `skinId` is empty for the character's own model; `mirrored` is for the right-hand player.
  static void LoadModelWithAnimator(const std::string& characterId, AnimType animType,
                                    LoadModelCallback callback, const std::string& skinId = "",
                                    int colorIndex = 0, bool mirrored = false);
  static void LoadDefinition(const std::string& characterId, DefinitionType defType,
                             LoadDefinitionCallback callback);
  /// The packages that the cached models need.
  static std::set<std::string> GetCachedCharacterBundleIDs();

  /// The group's clips by name. Mirrored, each node plays its twin's motion, reflected across x. Throws for a
  /// group that is malformed.
  static Clips GetAnimationClips(const CustomAnimationGroup* animGroup, bool mirrored);
  /// Adds the object's curves to the clip. Mirrored, the twin's curves are found through the map, or through
  /// the object's own names when there is none.
  static void SetCurvesOnClip(const CustomAnimationGroup& animGroup, const CustomAnimObject& animObject,
                              Clip& clip, bool mirrored, const PropertyNameMap* propertyNameMap = nullptr);
  static Curve GetMirroredCurve(Curve curve);

  /// `characterId` may be a skin's id.
  static void LoadIcon(const std::string& characterId, IconType iconType, LoadIconCallback callback);
  /// A portrait of a character in the costume and colour that it wears; an empty `skinId` is its first
  /// costume. `CharacterPortrait`, `Selection` and `PlayerProfilePortrait` come in each colour; another type,
  /// or a colour that the content has no portrait of, shows the costume's first colour.
  static void LoadPortraitOfLook(const std::string& characterId, const std::string& skinId, int colorIndex,
                                 IconType iconType, LoadIconCallback callback);
  static void LoadSkillIcon(const std::string& characterId, const std::string& skillId,
                            SkillIconType skillIconType, LoadIconCallback callback);
  /// By the place of its button, from 0 to 4.
  static void LoadSkillIcon(const std::string& characterId, int index, LoadIconCallback callback);
  /// What follows the last underscore.
  static std::string GetIDSkinNumber(const std::string& characterId);

  /// Null until title data has it.
  static const ColorTable* SkinColors();
  /// An unknown model or colour changes nothing.
  static void UpdateModelColors(Node& root, const std::string& modelId, int colorIndex);
  static void UpdateModelColors(Node& root, const std::vector<std::string>& hexColors);
  static void UpdateModelColors(Node& root, const std::vector<Color>& colors);
  /// Makes the model look faded, as one that is sold out.
  static void AddFadeToCharacter(Node& fadeParent);
};

}  // namespace tarvo
