/*
 * Gathers the fixed numbers, names and keys that the rest of the program compiles in. Each is
 * `inline constexpr`, so the header can be included anywhere without duplicate definitions.
 * Several values depend on one another: buffer and pool sizes are computed from the board and the
 * connection limits, while others merely have to agree and must be changed together. The strings
 * are looked up elsewhere by exact text, so a changed letter means a different key.
 */
#pragma once

#include <array>
#include <chrono>
#include <string_view>

/// The two sides of a match.
namespace tarvocore::PlayerIndex {

// The sides count from 0, so they can index an array of `numPlayers` entries, and `1 - side` gives
// the opponent.
inline constexpr int One = 0;
inline constexpr int Two = 1;
inline constexpr int numPlayers = 2;

}  // namespace tarvocore::PlayerIndex

/// Values that the game and the server must agree on. Whatever can be tuned is title data: see BattleData.
namespace tarvocore::Constants {

// The board.
inline constexpr int BX = 6;   ///< Columns.
// With the two hidden rows of the classic mode 12 remain visible, with the single one of the drag
// mode 13.
inline constexpr int BY = 14;  ///< Rows, the hidden ones included.
inline constexpr int STARTINGCOLUMN = 3;
inline constexpr int STARTINGROW = 12;
inline constexpr int NUMINVISIBLEROWSCLASSIC = 2;
inline constexpr int NUMINVISIBLEROWSDRAG = 1;
// Also the number of ColorWeights that an opponent profile needs, and the limit for colours in a
// DropPattern: indices 0 to 3 pass.
inline constexpr int NUMCOLORS = 4;
inline constexpr int NUM_ABILITY_COLORS = 5;
// The first index after the ordinary colours; it must stay the position of 'D' in GemColorIndex.
inline constexpr int DIAMONDINDEX = 4;
// As wide as the board, BX.
inline constexpr int MAX_POWERGEM_WIDTH = 6;
// Equals the visible rows of the classic mode, 14 - 2. It is written as a number, so it does not
// follow a change of BY.
inline constexpr int MAX_POWERGEM_HEIGHT = 12;
inline constexpr int MIN_POWERGEM_HEIGHT = 2;
inline constexpr int MAX_GARBAGE_TURNS = 9;
inline constexpr int DIAMONDGARBAGESTARTCOUNT = 3;
// One gem for every cell: 6 * 14 = 84.
inline constexpr int MAX_GARBAGE_GEM_DROPS = BX * BY;
inline constexpr std::array GemColorIndex = {'R', 'G', 'B', 'Y', 'D', 'X'};  ///< Letters by colour index.

// Fall and motion: times in seconds, speeds in rows per second.
inline constexpr float STILLTIMESECONDS = 0.2f;
inline constexpr float LANDINGTIMESECONDS = 0.2f;
// One row takes about 0.67 seconds, and 12 rows take 8.
inline constexpr float DEFAULT_SPEED = 1.5f;
// A fifth of the default speed, or about 3.3 seconds for a row.
inline constexpr float SLOWDOWNSPEED = 0.3f;
// Five times the default speed: 12 rows in 1.6 seconds.
inline constexpr float FASTSPEED = 7.5f;
// Crosses all 14 rows in 0.7 seconds.
inline constexpr float GARBAGEFALLSPEED = 20.0f;
inline constexpr float GEMOVERLAPRANGE = 0.9f;
inline constexpr float SECONDARYDROPTIME = 0.1f;
inline constexpr float GEM_IN_NEXT_CELL_RANGE = 0.1f;
// At DEFAULT_SPEED a gem covers 1.5 * 0.4 = 0.6 rows in this time, less than one cell.
inline constexpr float TIMEBETWEENMOVEMENTUPDATES = 0.4f;
inline constexpr float POWERGEMBONUSMULTIPLIER = 2.0f;
inline constexpr float CLIENTGEMEXPANSIONRATIO = 0.94f;
inline constexpr float SECOND_BOARD_OFFSET = 12.0f;

// Play.
inline constexpr int MAXPUSHOFFROTATIONS = 3;
// A count of frames, not a time: at 60 frames per second it lasts about 0.13 seconds, at 30 twice
// as long.
inline constexpr int FRAMESTOSKIPAFTERINPUT = 8;
inline constexpr int NUMBEROFSILENTRETRIES = 5;
// The three attack sizes must stay in ascending order, light to heavy, to remain distinguishable.
inline constexpr int NUMGEMSFORLIGHTATTACK = 2;
inline constexpr int NUMGEMSFORMEDIUMATTACK = 4;
inline constexpr int NUMGEMSFORHEAVYATTACK = 6;
inline constexpr int MAIN_CHARACTER_INDEX = 0;
// Matches the three NormalAttack entries of SkillID.
inline constexpr int NUMBASICATTACKS = 3;
inline constexpr int NUM_SELECTABLE_SKILLS = 2;
// The two selectable skills and the super. SkillID numbers these 0 to 2 and the two support skills
// 3 and 4, so the sum with NUMSUPPORTSKILLS has to agree with its NumberOfSkills, 5.
inline constexpr int NUMSKILLS = 3;
inline constexpr int NUMSUPPORTSKILLS = 2;
// GetDisplay scales the strength of a buff by this to show it as a percentage.
inline constexpr int PERCENT_MAX = 100;
// Lies outside the levels 0 to 2. GetAffinitySkill clamps it to the first skill instead of
// rejecting it, so test for it before asking for a skill.
inline constexpr int INVALID_AFFINITY_LEVEL = -1;
inline constexpr float CLIENT_MINIMIZE_DELAY_TIME = 5000.0f;  ///< Milliseconds a player may stay away.
// An id, hence text. GetAIParameters falls back on it, and throws if AIList has no such entry.
inline constexpr std::string_view DEFAULT_AI_ID = "0";

// Presentation.
inline constexpr int TARVO_UI_TARGET_FRAMERATE = 30;
inline constexpr int TARVO_GAMEPLAY_TARGET_FRAMERATE = 60;
inline constexpr int TARVO_RENDER_TEXTURE_STENCIL_DEPTH_BUFFER = 24;
inline constexpr int CHARACTER_COLOR_PALETTE_COUNT = 6;
inline constexpr int MAX_STAT_METER_STEPS = 5;
inline constexpr int LEADERBOARD_IGNORE_VALUE = -100;
inline constexpr std::string_view CHARACTER_COLOR_DEFAULT = "#FFFFFF";
inline constexpr float DEBUG_GAMEOVER_WAITTIME_MAX = 5.0f;

// Battle messages, in bytes.
inline constexpr int HEADERSIZE = 2;
inline constexpr int PACKET_SIZE_PER_CELL = 42;
// 42 * 84 = 3528 bytes, so it grows with the board.
inline constexpr int PACKET_BUFFER_SIZE = PACKET_SIZE_PER_CELL * BX * BY;
/// The most that a whole board can take, every cell a piece of a power gem: a gem's id, colour, crash flag,
/// piece and counter, the power gem's id and its rectangle.
inline constexpr int BOARD_STATE_MAX_BODY_SIZE = 21 * BX * BY;

// Connections and pools.
inline constexpr int BATTLE_MAX_USER_CONNECTIONS = 40;
inline constexpr int MATCHMAKE_MAX_USER_CONNECTIONS = 100;
inline constexpr int NUM_EVENT_ARGS_POOL = 2;
// 40 * 2 = 80 packets.
inline constexpr int BATTLE_MULTI_THREAD_NUM_PACKET_POOL_CAPACITY =
    BATTLE_MAX_USER_CONNECTIONS * NUM_EVENT_ARGS_POOL;
// 100 * 2 = 200 packets.
inline constexpr int MATCHMAKE_MULTI_THREAD_NUM_PACKET_POOL_CAPACITY =
    MATCHMAKE_MAX_USER_CONNECTIONS * NUM_EVENT_ARGS_POOL;
inline constexpr int SINGLE_THREAD_NUM_PACKET_POOL_CAPACITY = 200;
inline constexpr int SOCKET_ERROR_RETRY_COUNT = 5;

// The match and battle servers.
inline constexpr int BATTLE_SERVER_LIFESPAN_IN_MINUTES = 5;
inline constexpr int MATCHMAKE_SERVER_LIFESPAN_IN_MINUTES = 120;
inline constexpr int MATCHMAKE_SERVER_GRACE_PERIOD_BEFORE_TERMINATION_IN_SECONDS = 10;
inline constexpr int MATCHMAKE_MATCH_ROOKIES_ONLY_POINTS = 300;
// Five increments of 60 add up to the maximum range of 300.
inline constexpr int MATCHMAKE_INCREMENT_SEARCH_RANGE = 60;
inline constexpr int MATCHMAKE_MAX_SEARCH_RANGE = 300;
inline constexpr double MATCHMAKE_DEFAULT_RATING = 2000.0;

// Time.
inline constexpr float SECONDSTOMILLISECONDS = 1000.0f;
inline constexpr float MINUTESTOSECONDS = 60.0f;
inline constexpr int HALFSEASONDATE = 15;
// A calendar date without a time or zone. Convert it to `sys_days` before counting days from it.
inline constexpr std::chrono::year_month_day BASETIME = std::chrono::January / 1 / 2016;

// Reward ids.
inline constexpr std::string_view COLOR_REWARD_SUFFIX = "_col";
inline constexpr std::string_view CHARACTER_REWARD_SUFFIX = "_01";
// Begins and ends with the separator because it stands inside an id, unlike the two suffixes.
inline constexpr std::string_view SKILL_REWARD_IDENTIFIER = "_sp_";
// Each of the three marks above contains this character, so splitting an id at it also cuts
// through the mark.
inline constexpr char CHARACTER_ID_SEPARATOR = '_';

// Kinds of match, as the backend names them.
inline constexpr std::string_view GAME_MODE_MATCHMAKE = "mm";
inline constexpr std::string_view GAME_MODE_DEMO = "demo";
inline constexpr std::string_view GAME_MODE_BATTLE = "battle";
inline constexpr std::string_view GAME_MODE_FRIENDLY = "friendly";

// Keys of the title data.
inline constexpr std::string_view CHARACTER_LIST_TITLE_DATA_NAME = "CharacterList";
inline constexpr std::string_view SKILL_LIST_TITLE_DATA_NAME = "SkillList";
inline constexpr std::string_view AI_LIST_TITLE_DATA_NAME = "AIList";
inline constexpr std::string_view EVENT_LIST_TITLE_DATA_NAME = "EventList";
inline constexpr std::string_view PROMO_EVENT_TITLE_DATA_NAME = "PromoEvents";
inline constexpr std::string_view TOUR_LIST_TITLE_DATA_NAME = "ToursByRank";
inline constexpr std::string_view TIMED_TOUR_LIST_TITLE_DATA_NAME = "TimedToursByRank";
inline constexpr std::string_view WORLD_TOUR_EVENTS_TITLE_DATA_NAME = "WorldTourEvents2";
inline constexpr std::string_view WORLD_TOUR_GLOBAL_DATA_TITLE_DATA_NAME = "WorldTourGlobalData";
inline constexpr std::string_view NARRATIVE_LIST_TITLE_DATA_NAME = "NarrativeSequence";
inline constexpr std::string_view VISUAL_DIALOG_LIST_TITLE_DATA_NAME = "VisualDialog";
inline constexpr std::string_view PLAYER_PROGRESSION_TITLE_DATA_NAME = "PlayerProgression";
inline constexpr std::string_view CHARACTER_PROGRESSION_TITLE_DATA_NAME = "CharacterProgression";
inline constexpr std::string_view SKILL_PROGRESSION_TITLE_DATA_NAME = "SkillProgression";
inline constexpr std::string_view GAMEPLAY_CONSTANTS_TITLE_DATA_NAME = "GameplayConstants";
inline constexpr std::string_view TOUCH_INPUT_CONSTANTS_TITLE_DATA_NAME = "TouchInputConstants";
// The constant and its key differ in wording; search for both when tracing its use.
inline constexpr std::string_view EXPLOSION_SETTINGS_TITLE_DATA_NAME = "GarbageDropSettings";
inline constexpr std::string_view ARENA_DATA_TITLE_DATA_NAME = "ArenaData";
inline constexpr std::string_view ARENA_LIST_TITLE_DATA_NAME = "ArenaList";
// The digit belongs to the key, and the local file name repeats it.
inline constexpr std::string_view PVP_RANK_TITLE_DATA_NAME = "PvpRanks2";
inline constexpr std::string_view SKIN_COLORS_TITLE_DATA_NAME = "SkinColors";
inline constexpr std::string_view TUTORIAL_LIST_TITLE_DATA_NAME = "Tutorial 2.0";
inline constexpr std::string_view LEADERBOARD_KEYS_TITLE_DATA_NAME = "LeaderboardKeys";
inline constexpr std::string_view ON_DEMAND_TUTORIAL_LIST_TITLE_DATA_NAME = "ScenesWithOnDemand";
inline constexpr std::string_view DEMO_CONFIGURATION_TITLE_DATA_NAME = "DemoConfigurationData";
inline constexpr std::string_view HELPSHIFT_DATA_TITLE_DATA_NAME = "HelpshiftData";
inline constexpr std::string_view COMING_SOON_CONFIG_TITLE_DATA_NAME = "ComingSoonConfig";
inline constexpr std::string_view TUTORIAL_ASSET_BUNDLES_TITLE_DATA_NAME = "TutorialAssetBundles";
inline constexpr std::string_view CONVERSION_RATES_TITLE_DATA_NAME = "ConversionRates";
inline constexpr std::string_view QUALITY_CONFIG_TITLE_DATA_NAME = "QualityConfig";
inline constexpr std::string_view AVAILABLE_LANGUAGES_TITLE_DATA_NAME = "AvailableLanguages";
// Holds the key under which the version is found, not the version itself.
inline constexpr std::string_view MATCHMAKE_SERVER_BUILD_VERSION = "MatchmakeServerBuildVersion";
inline constexpr std::string_view BATTLE_SERVER_BUILD_VERSION = "BattleServerBuildVersion";
inline constexpr std::string_view UPDATE_INFO = "UpdateInfo";
inline constexpr std::string_view LOCALYTICS_TUTORIAL_NAMES = "LocalyticsTutorialData";

// Keys of a player's data in the backend.
inline constexpr std::string_view LOADOUT_PLAYFAB_KEY = "ActivePlayerLoadout";
inline constexpr std::string_view SELECTED_ARENA_PLAYFAB_KEY = "SelectedArena";
inline constexpr std::string_view HAS_RATED_APP_PLAYFAB_KEY = "HasRatedApp";
inline constexpr std::string_view NUMBER_OF_BATTLES_PLAYED_PLAYFAB_KEY = "NumberOfBattlesCompleted";
inline constexpr std::string_view NUMBER_OF_PVP_BATTLES_PLAYED_PLAYFAB_KEY = "NumberOfPVPBattlesCompleted";
inline constexpr std::string_view RATING_PROMPT_LAST_SHOWN_TIME_PLAYFAB_KEY = "RatingPromptLastShownTime";
inline constexpr std::string_view PREVIOUS_LOGIN_TIME = "PreviousLoginTime";
inline constexpr std::string_view LAST_TUTORIAL_SEQUENCE_PLAYED_PLAYFAB_KEY = "LastTutorialSequencePlayed";
inline constexpr std::string_view CLAIMED_TUTORIAL_REWARDS_PLAYFAB_KEY = "ClaimedTutorialRewards";
inline constexpr std::string_view USER_CHARACTERS_PLAYFAB_KEY = "UserCharacters";
inline constexpr std::string_view USER_SKILLS_PLAYFAB_KEY = "UserSkills";
inline constexpr std::string_view USER_OPTIONS_KEY = "UserOptions";
inline constexpr std::string_view USER_CURRENT_RANK_KEY = "CurrentRank";

// On the device.
inline constexpr std::string_view TERMS_AND_CONDITIONS_KEY = "TERMS_AND_CONDITIONS_ACCEPTED";
inline constexpr std::string_view BUILDINFO_PATH = "Build/buildinfo";

// Pages, relative to the address of the configured server.
inline constexpr std::string_view CONNECTION_SERVER_URL = "/index.html";
inline constexpr std::string_view CONNECTION_SERVER_URL_BACKUP = "/backup/index.html";
// Each platform has its own constant, so one page can move without the other.
inline constexpr std::string_view TERMS_AND_CONDITIONS_IOS_URL = "/terms";
inline constexpr std::string_view TERMS_AND_CONDITIONS_ANDROID_URL = "/terms";
inline constexpr std::string_view GAME_PAGE_URL = "/";

// The sources of the title data, relative to the repository.
inline constexpr std::string_view TITLE_DATA_LOCAL_PATH = "assets/title_data/";
inline constexpr std::string_view TITLE_DATA_FILE_EXTENSION = ".json";
inline constexpr std::string_view CHARACTER_LIST_LOCAL_DATA_PATH = "assets/title_data/CharacterList.json";
inline constexpr std::string_view SKILL_LIST_LOCAL_DATA_PATH = "assets/title_data/SkillList.json";
inline constexpr std::string_view EVENT_LIST_LOCAL_DATA_PATH = "assets/title_data/EventList.json";
inline constexpr std::string_view NARRATIVE_LIST_LOCAL_DATA_PATH = "assets/title_data/NarrativeSequence.json";
inline constexpr std::string_view PLAYER_PROGRESSION_LOCAL_DATA_PATH =
    "assets/title_data/PlayerProgression.json";
inline constexpr std::string_view GAMEPLAY_CONSTANTS_LOCAL_DATA_PATH =
    "assets/title_data/GameplayConstants.json";
inline constexpr std::string_view EXPLOSION_SETTINGS_LOCAL_DATA_PATH =
    "assets/title_data/GarbageDropSettings.json";
inline constexpr std::string_view ARENA_DATA_LOCAL_DATA_PATH = "assets/title_data/ArenaData.json";
inline constexpr std::string_view ARENA_LIST_LOCAL_DATA_PATH = "assets/title_data/ArenaList.json";
// Uses the key "PvpRanks2", not the name of the constant.
inline constexpr std::string_view PVP_RANK_LOCAL_DATA_PATH = "assets/title_data/PvpRanks2.json";

}  // namespace tarvocore::Constants
