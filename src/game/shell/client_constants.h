#pragma once

#include <string>
#include <string_view>

/// Values that only the game needs, and the ids under which a device logs in.
namespace tarvo::ClientConstants {

inline constexpr float DIAMONDROTATIONSPEED = 75.0f;
inline constexpr float GARBAGEBLOCKDROPTIME = 0.06f;
inline constexpr float GEMSIZE = 1.0f;
inline constexpr float GARBAGEBLOCKROTATIONDURATION = 0.1f;
inline constexpr float FASTDROPDURATION = 0.1f;
inline constexpr float FRAMESPERSECOND = 30.0f;
inline constexpr int SUPPORTBUTTONSFIRSTINDEX = 4;
inline constexpr int IDLE2MINANIMATIONDELAY = 5;
inline constexpr int IDLE2MAXANIMATIONDELAY = 7;
inline constexpr int IDLE3MINANIMATIONDELAY = 10;
inline constexpr int IDLE3MAXANIMATIONDELAY = 14;
inline constexpr float KICKER_REMOVE_TIMER = 2.0f;
inline constexpr float KICKER_POS_RANGE_MIN = 20.0f;
inline constexpr float KICKER_POS_RANGE_MAX = 120.0f;
inline constexpr float ACTIVEGEMSROTATIONSPEED = 0.5f;
inline constexpr float STAY_VISIBLE_DELAY = 1.0f;
inline constexpr const char* MAX_FRAGMENTS_STRING = "-";
inline constexpr const char* NUMBER_DIVIDER_STRING = "/";
inline constexpr const char* DUMMY_ID = "pelva_01";

// The kinds of card in a chest.
inline constexpr const char* COMMON_OWNED_SKILL_CARDS_KEY = "COCH";
inline constexpr const char* RARE_OWNED_SKILL_CARDS_KEY = "ROCH";
inline constexpr const char* EPIC_OWNED_SKILL_CARDS_KEY = "EOCH";
inline constexpr const char* LEGENDARY_OWNED_SKILL_CARDS_KEY = "LOCH";
inline constexpr const char* UNOWNED_SKIN_CARDS_KEY = "CS";
inline constexpr const char* UNOWNED_COLOR_CARDS_KEY = "COL";
inline constexpr const char* UNOWNED_CHARACTER_CARDS_KEY = "LCH";

/// The two ends of the values on a skill card: 1 until title data sets them.
int& MIN_ABILITY_POWER_GEM_MULTIPLIER();
int& MAX_ABILITY_POWER_GEM_MULTIPLIER();

/// The id of this profile's device. An id is the key to an account, so it is never logged.
std::string GetDeviceId();
std::string GetRandomDeviceId();
/// Turns every three hexadecimal digits into two symbols.
std::string EncodeDeviceId(std::string_view identifier);

}  // namespace tarvo::ClientConstants
