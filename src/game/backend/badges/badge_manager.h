#pragma once

#include <functional>
#include <map>

#include "game/shell/singleton.h"

namespace tarvo {

enum class BadgeTypes {
  ChatMessage,
  Store,
  StoreItem,
  Character,
  CharactersScreen,
  RankSeasonEnded,
  ScreenSeen,
  Skill,
  AllCharacters,
  AllSkills,
  AllUpgrades,
  UpgradeSkill,
  NewsFeed,
};

struct BadgeReturn {
  /// The count to show; -1 when nothing answers the type.
  int Number = 0;
  /// Which of a badge's pictures to show.
  int Priority = 0;

  bool operator==(const BadgeReturn&) const = default;
};

/// Ids or names. A check or mark of one item reads the first.
using BadgeParameters = std::vector<std::string>;

/// Knows, for each type of badge, who counts what is new and who records that the player has looked.
class BadgeManager : public LazySingleton<BadgeManager> {
 public:
  using BadgeTypes = tarvo::BadgeTypes;
  using ValueCallback = std::function<void(BadgeReturn)>;
  using MarkCallback = std::function<void(int)>;
  /// Both may answer later, and may be given an empty callback.
  using Check = std::function<void(const BadgeParameters&, ValueCallback)>;
  using Mark = std::function<void(int numToRemove, const BadgeParameters&, MarkCallback)>;

  /// Replaces the type's check, and its mark if one is given.
  void AddBadge(BadgeTypes type, Check check, Mark mark = {});
  void GetBadgeValue(BadgeTypes type, ValueCallback onBadgeValue, const BadgeParameters& parameters = {});
  void MarkeBadgeAsViewed(BadgeTypes type, int numToRemove, MarkCallback onBadgeUpdated,
                          const BadgeParameters& parameters = {});

 private:
  std::map<BadgeTypes, Check> BadgeChecks;
  std::map<BadgeTypes, Mark> BadgeMarkFunctions;
};

}  // namespace tarvo
