#pragma once

#include "core/progression/backend_api.h"
#include "core/progression/player_character.h"
#include "core/progression/reward.h"
#include "game/backend/session/login_results.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// The state of the player who is logged in, with an event for each kind of change. It lives in the boot
/// scene for the whole run. Each topic below has its own source file.
class PlayFabUserData : public Singleton<PlayFabUserData> {
 public:
  Event<> onPlayerSegmentsChanged;

  /// Empty until they have been read.
  std::optional<std::map<std::string, tarvocore::FriendInfo>> Friends;
  tarvocore::CharacterMap Characters;

  std::optional<DateTime> PreviousLoginTime() const { return previousLoginTime; }
  DateTime CurrentLoginTime() const;

  // The account

  /// Empty until the first log-in.
  std::optional<tarvocore::AccountInfo> UserAccountInfo;
  std::vector<std::string> Segments;

  /// The gift that the home screen announces.
  bool ShowStartupGiftPopup = false;
  std::string PopupTitle;
  std::string PopupMessage;
  int Rarity = 0;
  std::vector<tarvocore::Reward> RewardIDs;

  void GetData(PlayFabCallback callback, bool updateDisplayName) {
    GetAccountInfo(std::move(callback), updateDisplayName);
  }
  /// Reads the account, and names the player when asked to or when there is no usable display name.
  void GetAccountInfo(PlayFabCallback callback, bool updateDisplayName);
  void CheckForLoginUpdates();
  bool CheckForLoginPopUp() const { return ShowStartupGiftPopup; }
  void UpdatePlayerSegments();

  /// The same for one player id on every device.
  static std::string GuestName(std::string_view playerId);

 private:
  void Start() override;
  void ChooseDisplayName(const PlayFabCallback& callback);

  std::optional<DateTime> previousLoginTime;
};

}  // namespace tarvo
