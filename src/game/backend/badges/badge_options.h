#pragma once

#include <string_view>

namespace tarvo {

/// The characters and skills that were unlocked on this device and not yet looked at. Each list is a stored
/// setting, in which every id is followed by a comma. Main thread only.
class BadgeOptions {
 public:
  static constexpr std::string_view ON_CHARACTER_NEW_KEY = "ON_CHARACTER_NEW_KEY";
  static constexpr std::string_view ON_CHARACTER_NEW_SKILL_KEY = "ON_CHARACTER_NEW_SKILL_KEY";

  static int GetUnseenByKey(std::string_view key);
  static bool GetContainsByKey(std::string_view key, std::string_view id);
  static void SetUnseenByKey(std::string_view key, std::string_view id);
  static void SetSeenByKey(std::string_view key, std::string_view id);
  static void ClearBadgeByKey(std::string_view key);

  /// True while the character is still new.
  static bool GetOnCharacterSeen(std::string_view id) { return GetContainsByKey(ON_CHARACTER_NEW_KEY, id); }
  static void SetCharacterAsUnseen(std::string_view id) { SetUnseenByKey(ON_CHARACTER_NEW_KEY, id); }
  static void SetCharacterAsSeen(std::string_view id) { SetSeenByKey(ON_CHARACTER_NEW_KEY, id); }

  /// True while the skill is still new.
  static bool GetOnCharacterSkills(std::string_view id) {
    return GetContainsByKey(ON_CHARACTER_NEW_SKILL_KEY, id);
  }
  static void SetCharacterSkillAsUnseen(std::string_view id) {
    SetUnseenByKey(ON_CHARACTER_NEW_SKILL_KEY, id);
  }
  static void SetCharacterSkillAsSeen(std::string_view id) { SetSeenByKey(ON_CHARACTER_NEW_SKILL_KEY, id); }
};

}  // namespace tarvo
