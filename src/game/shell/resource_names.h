#pragma once

/// The fixed names that the shell uses itself: the sounds of its shared controls and the package of a scene's
/// sounds. They are part of the names that content's `resource_constants.h` holds, which includes them.
namespace tarvo::ResourceConstants {

// Sound events of the shared controls
inline constexpr const char* AUDIO_REWARD_GENERIC = "event:/UI/UI_Reward_Generic";
inline constexpr const char* AUDIO_BUTTONPRESS_GENERIC = "event:/UI/UI_ButtonPress_Generic";
inline constexpr const char* AUDIO_BUTTONPRESS_START = "event:/UI/UI_ButtonPress_Start";
inline constexpr const char* AUDIO_BUTTONPRESS_BACK = "event:/UI/UI_ButtonPress_Back";
inline constexpr const char* AUDIO_BUTTONPRESS_FIGHTSTART = "event:/UI/UI_ButtonPress_FightStart";
inline constexpr const char* AUDIO_UI_SCROLL = "event:/UI/UI_Scroll";
inline constexpr const char* AUDIO_UI_ITEM_SCROLL = "event:/UI/UI_Item_Scroll";
inline constexpr const char* AUDIO_UI_HIGHLIGHT = "event:/UI/UI_Highlight_Generic";

// Content packages
inline constexpr const char* BUNDLE_EXTRA_POSTFIX = "_extra";  ///< Follows a scene's name in lower case.

}  // namespace tarvo::ResourceConstants
