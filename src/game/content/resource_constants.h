/*
 * Gathers the literal names by which code asks for sound events, content packages, icons and data
 * assets. The character pointers are compile-time constants, so they can be used during static
 * initialisation, while the map at the end is built at run time before its first ordinary use.
 * Because the variables are inline, all source files that include them share one object for each.
 * The strings are keys into content, so a changed letter, case or slash names something else, and
 * the compiler can't notice it.
 */
#pragma once

#include <map>
#include <string>

#include "game/content/color_blind_mode.h"
#include "game/shell/resource_names.h"

/// The fixed names of sounds, content packages and built-in resources. Those that the shell uses itself are
/// in its `resource_names.h`.
namespace tarvo::ResourceConstants {

// Sound events
inline constexpr const char* SPECIAL_MOVE_AVAILABLE = "event:/UI/UI_SpecialMoveAvailable";
inline constexpr const char* SUPER_MOVE_AVAILABLE = "event:/UI/UI_SuperMoveAvailable";
inline constexpr const char* SUPPORT_MOVE_AVAILABLE = "event:/UI/UI_SupportMoveAvailable";
inline constexpr const char* SPECIAL_MOVE_CHARGE = "event:/UI/UI_ChargeMove_Special";
inline constexpr const char* SUPER_MOVE_CHARGE = "event:/UI/UI_ChargeMove_Super";
inline constexpr const char* SUPER_MOVE_USE = "event:/UI/UI_Gameplay_SuperMeterUse";
// An alias of the special move's sound: a change to that path changes this one as well.
inline constexpr const char* SUPPORT_MOVE_CHARGE = SPECIAL_MOVE_CHARGE;
inline constexpr const char* AUDIO_BOARD_PEEK_IN = "event:/UI/SFX_BoardPeekIn";
inline constexpr const char* AUDIO_BOARD_PEEK_OUT = "event:/UI/SFX_BoardPeekOut";
inline constexpr const char* AUDIO_UI_ITEM_PLACE = "event:/UI/UI_Item_Place";
inline constexpr const char* AUDIO_UI_REWARD_ITEM_INCREMENT_RAPID = "event:/UI/UI_RewardItemIncrementRapid";
inline constexpr const char* AUDIO_VFX_BLUEFIRE = "event:/UI/UI_VFX_BlueFire";
inline constexpr const char* AUDIO_RANK_UP = "event:/UI/UI_ShowScreen_RankUp";
inline constexpr const char* AUDIO_POINT_TALLY = "event:/UI/UI_PointTally";  ///< A loop.
// The space in the folder name is part of the path.
inline constexpr const char* AUDIO_FORTUNEWHEEL_SPIN = "event:/Fortune Wheel/SFX_FortuneWheel_Spin";
inline constexpr const char* AUDIO_FORTUNEWHEEL_CLOSED = "event:/UI/UI_ShowScreen_FortuneWheelClosed";

// Music
inline constexpr const char* MAIN_MENU_MUSIC = "event:/Music/MUS_MainMenu";
inline constexpr const char* MATCH_FINISH_MUSIC = "event:/Music/MUS_MatchFinish";

// Content packages
inline constexpr const char* ARENA_ICONS_ASSET_BUNDLE = "arena_icons";
inline constexpr const char* REWARDS_ASSET_BUNDLE = "rewards";
inline constexpr const char* LOCALIZATION_ASSET_BUNDLE = "localization";
// The package's name differs from the constant's, so search the content for the value.
inline constexpr const char* MENU_MUSIC_ASSET_BUNDLE = "menuscene_extra";
inline constexpr const char* FORTUNE_WHEEL_EXTRA_ASSET_BUNDLE = "fortune_wheel_extra";
// AnimTestBed requests this package's banks before an arena's own music and unloads them after it.
inline constexpr const char* ARENA_COMMON_AUDIO_ASSET_BUNDLE = "arena_common_audio";

// Built-in resources and asset names
inline constexpr const char* ICON_ROOT = "Icons/";
// The roots end in a slash, so a name is appended to them directly.
inline constexpr const char* RANK_ICONS_ROOT = "Icons/Ranks/";
inline constexpr const char* MINI_RANK_ICONS_ATLAS = "Icons/MiniRanks/UI_miniRanks";
inline constexpr const char* CHARACTER_ICONS_ROOT = "Icons/Characters/";
// A whole path that already holds RANK_ICONS_ROOT; putting the root before it would double the
// folder.
inline constexpr const char* UNKNOWN_RANK_ICON = "Icons/Ranks/generic_rank";
// Six hex digits with no leading number sign.
inline constexpr const char* UNKNOWN_RANK_SHADOW_COLOR = "ffffff";
// Lower case and outside the icon folder, so it can't be exchanged for RANK_ICONS_ROOT.
inline constexpr const char* RANK_VFX_ROOT = "ranks/";
inline constexpr const char* RANK_TITLEBARS = "rank_titlebars";
inline constexpr const char* RANK_SUPERULTRA = "rank_SuperUltra";
inline constexpr const char* CHARACTER_SHADOW_PREFAB = "CharacterShadow";
inline constexpr const char* PUZZLE_DEFINITION = "PuzzleDefinition";
inline constexpr const char* ARENA_LINKER = "ArenaLinker";
inline constexpr const char* BATTLE_VFX_DATA = "VFX/BattleVFXData";
inline constexpr const char* REWARD_DEFINITION = "RewardDefinition";
inline constexpr const char* MODEL_MASKING_FLOOR = "ModelMaskingFloor";
inline constexpr const char* CREDITS_CSV = "credits";

/// A resource's name is what follows this in its configured path.
inline constexpr const char* RESOURCES_FOLDER = "Resources/";
// The dot is included, so removing the extension from a file name takes off five characters.
inline constexpr const char* TEMPLATE_EXTENSION = ".json";

// Assets of the localization package
inline constexpr const char* TEXTLOCALIZATIONFILENAME = "LocalizationSourceText";
inline constexpr const char* AUDIOLOCALIZATIONFILENAME = "LocalizationSourceAudio";
inline constexpr const char* IMAGELOCALIZATIONFILENAME = "LocalizationSourceImage";

/// The resource that holds the gem colours of each mode.
inline const std::map<ColorBlindMode, std::string> AFFINITY_DEFINITIONS = {
    {ColorBlindMode::Default, "AffinityDefinition"},
    {ColorBlindMode::RedGreen, "AffinityDefinition_RedGreen"},
};

}  // namespace tarvo::ResourceConstants
