#pragma once

#include <string>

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
};

/// Where a screen's template is: "screens/world_tour" for `WorldTour`, "screens/match_ko" for `MatchKO`.
std::string ScreenTemplatePath(ScreenNames name);

}  // namespace tarvo
