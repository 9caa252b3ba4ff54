#pragma once

#include <string>

#include "base/enum_names.h"

namespace tarvo {

/// Identifies a screen. Title data names screens by these numbers.
enum class ScreenNames {
  None = -1,
  Debug,
  Loading,
  StatusHud,
  Splash,
  Login,
  DownloadContent,
  TitleSelection,
  Home,
  Arcade,
  Multiplayer,
  ArenaSelect,
  CharacterSelect,
  Shop,
  Battle,
  MatchResult,
  FortuneWheel,
  NarrativeDelivery,
  RewardScreen,
  PlayerProfile = 19,
  SeasonEnd,
  CharacterDescription,
  FriendScreen,
  GestureOverlay,
  InputBlocker,
  Leaderboard,
  ConnectionScreen,
  CharacterUnlock,
  TutorialTooltip,
  GachaRewards,
  VisualDialogPopup,
  RewardSummary,
  NewsFeed,
  PaymentSheet,

  PopupGenericMessage = 50,
  PopupLevelUp,
  PopupRankUp,
  PopupCharacterLevelUp,
  PopupNarrativeDelivery,
  PopupMatchRequest,
  DisconnectionPopup,
  WorldTour,
  SeasonRewardsPopup,
  ArenaSelectOverlay,
  BattleInfo,
  BattleVs,
  Credits,
  MatchKO,
  MatchStart,
  RewardDesc,
  Settings,
  AcceptTermsOfConditions,
  SelectAccount,
  DemoTutorialScreen,
  SkillUnlock,
  CharacterDescriptionOverlay,
  FortuneWheelBoatInfo,

  TutorialHomeScreen = 100,
  TutorialChestAnimationScreen,
  TutorialCompleteScreen,
  TutorialCompleteChestAnimation,
  TutorialSupportUnlockedPopup,

  // Development tools, which only a launch option opens.
  DevScreen = 120,
  AnimTestBed,
  ConsoleArcadeScreen,
  ConsoleHomeScreen,
  ConsoleHowToPlayScreen,
  ConsoleLocalMatchScreen,
  ConsoleOnlineMatchScreen,
  ConsoleSettingsScreen,
};

/// The development tools lie above the highest value whose name is known by default.
template <>
inline constexpr int ENUM_MAX<ScreenNames> = 159;

/// Where a screen's template is: "screens/world_tour" for `WorldTour`, "screens/match_ko" for `MatchKO`.
std::string ScreenTemplatePath(ScreenNames name);

}  // namespace tarvo
