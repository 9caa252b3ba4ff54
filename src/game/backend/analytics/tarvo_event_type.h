#pragma once

namespace tarvo {

/// The analytics events that have no attributes. Each is sent under its name here.
enum class TarvoEventType {
  OpenedApp,
  GotToMainMenu,
  MatchmakingCancelled,
  OpenBowl,
  SpinFortuneWheel,
  WatchAd,
  SelectArena,
  GoToPlayerProfileScreen,
  AcceptFriend,
  GoToFriends,
  GoToFriendProfile,
  RequestBattle,
  GoToLeaderboard,
  RequestFriend,
  CollectRewards,
  AcceptBattle,
  RequestPurchase,
  TransactionSuccessful,
  QueueMatch,
  SwitchSFX,
  SwitchNotification,
  SwitchLanguage,
  SwitchAudio,
  SwitchMatchRequest,
  SwitchAccount,
  RetrievePassword,
  ResetAccount,
  ShownEULA,
  AcceptedEULA,
  CheckNews,
  SwitchColorBlindMode,
};

}  // namespace tarvo
