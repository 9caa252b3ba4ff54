#pragma once

#include <deque>
#include <map>

#include "core/progression/backend_keys.h"
#include "core/progression/friend_records.h"
#include "game/backend/session/login_results.h"
#include "game/shell/singleton.h"
#include "services/backend_client.h"

namespace tarvo {

enum class LoginStates {
  NOT_LOGGED_IN,
  LOGGED_IN_WITH_CUSTOM_ID,
  LOGGED_IN_WITH_DEVICE_ID,
  LOGGED_IN_WITH_SOCIAL_ACCOUNT,
  LOGGED_IN_WITH_EMAIL,
  LOGGED_IN_WITH_USERNAME,
};

/// The game's session with the backend: who is logged in, the title data, and the reads that keep no state.
/// It lives in the boot scene for the whole run. Each topic below has its own source file.
///
/// Every operation answers once, on a later frame, also when it fails; any callback may be empty. The keys
/// that the server knows too are in core/progression/backend_keys.h and `tarvocore::Constants`.
class PlayFabManager : public Singleton<PlayFabManager> {
 public:
  using PlayerData = tarvocore::PlayerData;
  using PlayerDataCallback = std::function<void(const std::optional<PlayerData>&)>;
  /// After an error the value is empty, or 0.
  template <class T>
  using ReadCallback = std::function<void(const T&, const OptionalError&)>;
  using GetLeaderboardCallback = ReadCallback<std::vector<tarvocore::LeaderboardEntry>>;
  using GetFriendLeaderboardCallback = GetLeaderboardCallback;
  using GetPlayerLeaderboardPositionCallback = ReadCallback<int>;
  using GetUserDataCallback = ReadCallback<tarvocore::UserDataMap>;
  using GetCatalogDataCallback = ReadCallback<std::vector<tarvocore::BackendCatalogItem>>;

  static constexpr const char* TITLE_DATA_CACHE = "TitleDataCache";
  static constexpr const char* TITLE_DATA_HASH_CODE = "TitleDataHashCode";
  static constexpr const char* RealMoneyPlayFabKey = "RM";
  static constexpr const char* FakeMoneyPlayFabKey = "US";
  static constexpr const char* UiInputConstantsTableTitleKey = "InputConstantsTable";
  static constexpr const char* BannedCLTitleKey = "BannedCL";
  static constexpr const char* UserAcquisitionKey = "UserAcquisition";
  static constexpr const char* PlayerTelemetryReportSession = "player_telemetry_report_session";
  static constexpr const char* PlayerTelemetryReportLogin = "player_telemetry_report_login";
  static constexpr bool ServerRequiresLogin = false;

  /// After the caller has heard of its success.
  Event<> onPlayerLogin;
  /// A load of the title data has ended, with or without data: see `HasTitleDataFailed`.
  Event<> onTitleDataChanged;
  Event<> onCatalogDataChanged;
  Event<> onWritePlayerEvent;
  Event<> onChatHistoryReceived;
  Event<> onMessagesUploaded;

  const std::vector<std::string> VirtualCurrencyKeys = {
      tarvocore::HardCurrencyPlayFabKey, tarvocore::SoftCurrencyPlayFabKey, tarvocore::TarvoCoinsPlayFabKey};
  std::string PlayFabId;
  /// The chat token, a secret.
  std::string PhotonAuthentication;
  LoginStates LoginState = LoginStates::NOT_LOGGED_IN;
  /// Why the last log-in failed at the server, until the next one starts: a player refused for a bound,
  /// such as that of new accounts, is told to wait.
  std::optional<BackendErrorCode> LastLoginError;
  /// Whether the server answered the last log-in that it cannot take it just now, for a bound or a full
  /// queue: not the name, the password or the connection.
  bool WasLoginRefusedForAMoment() const;
  tarvocore::ChatHistoryMap ChatHistory;
  std::deque<std::shared_ptr<tarvocore::MessageData>> MessagesToSelf;

  // Errors and remembered credentials

  static void LogPlayFabError(const BackendError& error, std::string_view methodName);
  /// An error callback that logs under that name and then passes the error on.
  static BackendErrorCallback LogErrorAs(std::string methodName, BackendErrorCallback then = {});
  /// The same, with the error passed on before it is logged.
  static BackendErrorCallback LogErrorAfter(BackendErrorCallback first, std::string methodName);

  static std::string usernamePrefKey();
  static std::string passwordPrefKey();
  static std::string Username();
  static void SetUsername(std::string_view value);
  static std::string Password();
  static void SetPassword(std::string_view value);
  static std::string deviceTokenPrefKey();
  /// What the last log-in with a password handed this device, which its next one sends to prove that it has
  /// logged in before: the server checks such a password first, however many others wait. A secret,
  /// enciphered like the password.
  static std::string DeviceToken();
  static void SetDeviceToken(std::string_view value);

  // Log-in

  /// Creates the account when it is missing, as does the games log-in.
  void LoginWithCustomId(const std::string& customId, LoginCallback callback);
  void LoginWithDeviceId(LoginCallback callback);
  void LoginWithEmail(const std::string& email, const std::string& password, LoginCallback callback);
  void LoginWithUsername(const std::string& username, const std::string& password, LoginCallback callback,
                         bool registerIfNotFound = false);
  void LoginWithSocialAccount(LoginCallback callback);
  /// The tutorial has no account of its own: this does nothing and never answers.
  void LoginWithTutorialCustomId(const LoginCallback& /*callback*/) {}
  void SetLoginState(LoginStates state) { LoginState = state; }
  void LoginToPhoton();
  /// Asks for a new chat token into `PhotonAuthentication`; `done` hears whether one came.
  void FetchChatToken(std::function<void(bool isIssued)> done);

  // The account

  /// The identities that were linked to the account at log-in.
  const std::string& AccountInfoSocialId() const { return mAccountInfoSocialId; }
  const std::string& AccountInfoCustomId() const { return mAccountInfoCustomId; }
  void ResetAccountInfo();

  void LinkSocialAccount(LinkCallback callback);
  /// Gives the device a new id while its id belongs to another account.
  void LinkDeviceIdToAccountUntilSuccess(LinkCallback finalCallback);
  void AddUsernamePasswordToAccount(const std::string& username, const std::string& email,
                                    const std::string& password, PlayFabCallback callback);
  /// The session stays with its present account.
  void RegisterNewAccount(const std::string& username, const std::string& email, const std::string& password,
                          PlayFabCallback callback);
  /// A name that cannot be valid is refused inside the call.
  void UpdateDisplayName(const std::string& name, std::function<void(const std::string&)> resultCallback,
                         PlayFabCallback errorCallback);
  /// The summary of the account that the backend client is logged in to.
  void GetPlayerData(PlayerDataCallback callback);
  /// Logs the backend client in to this device's account, if there is one, so a log-in must follow.
  void GetPlayerDataWithDeviceId(PlayerDataCallback callback);

  // Title data

  /// Loads what differs from the stored copy. Every log-in does this.
  void GetTitleData();
  bool IsTitleDataLoaded() const { return titleData.has_value(); }
  /// The last load ended without data, and no other has started.
  bool HasTitleDataFailed() const { return hasTitleDataFailed; }

  /// A fresh copy; nothing, with a line in the log, when the key is missing or is no `T`.
  template <class T>
  std::optional<T> GetTitleData(std::string_view key) const {
    std::optional<T> value;
    ReadTitleData(key, [&value](const Json& json) { value = FromJson<T>(json); });
    return value;
  }
  std::string GetTitleRawData(std::string_view key) const;
  /// Reads these keys again, into memory only and without an event.
  void UpdateTitleData(const std::vector<std::string>& keys, std::function<void()> callback,
                       std::function<void()> errorCallback);

  const std::string& DefaultArena();
  bool IsArenaValid(std::string_view arenaName) const;

  // Reads

  void GetLeaderboard(const std::string& stat, int start, int count, GetLeaderboardCallback callback);
  /// A `maxCount` of -1 asks for the player and every friend.
  void GetFriendLeaderboard(const std::string& statName, int startPosition,
                            GetFriendLeaderboardCallback callback, int maxCount = -1);
  /// From 1; 0 for a player without an entry.
  void GetPlayerLeaderboardPosition(const std::string& stat, GetPlayerLeaderboardPositionCallback callback);
  /// The result is a `PlayerProfileData`. Every failure arrives as the reply's `Error`.
  void GetPlayerProfileData(const std::string& playfabId,
                            std::function<void(const CloudScriptReply&)> callback);
  /// An empty id stands for the player, and no keys for all.
  void GetUserData(const std::string& userPlayFabId, const std::vector<std::string>& keys,
                   GetUserDataCallback callback);
  void GetUserReadOnlyData(const std::string& userPlayFabId, const std::vector<std::string>& keys,
                           GetUserDataCallback callback);
  void GetCatalogItems(const std::string& catalogKey, GetCatalogDataCallback callback);
  void GetTitleNews(std::function<void(const std::vector<tarvocore::TitleNewsItem>&)> callback,
                    BackendErrorCallback errorCallback = {});
  void WritePlayerEvent(const std::string& eventName, const Json& body);
  /// For developers: starts an order that is never paid, and logs it.
  void PurchaseTest();

  // Friends and chat history

  /// The flag tells whether there was a request to answer.
  void AcceptFriendRequest(const std::string& friendPlayFabId, ReadCallback<bool> callback);
  void RejectFriendRequest(const std::string& friendPlayFabId, ReadCallback<bool> callback);
  /// For the player's own id this does nothing and never answers.
  void RequestFriend(const std::string& friendPlayFabId, PlayFabCallback callback);
  void CancelFriendRequest(const std::string& friendPlayFabId, PlayFabCallback callback);
  void RemoveFriend(const std::string& friendPlayFabId, PlayFabCallback callback);
  /// Both go on to `RequestFriend`. A text that is no user name is tried as a display name.
  void FindFriendByUsername(const std::string& username, PlayFabCallback callback);
  void FindFriendByDisplayName(const std::string& name, PlayFabCallback callback);
  void GetOutgoingFriendRequests(
      std::function<void(const std::optional<std::vector<tarvocore::FriendRequest>>&)> callback,
      BackendErrorCallback errorCallback);

  void GetChatHistory();
  /// Adds the message to the stored chat that `playFabAccountID` has with `targetPlayFabID`.
  void PushMessageToPlayfab(const std::string& targetPlayFabID, const std::string& playFabAccountID,
                            const tarvocore::MessageData& message);
  /// Replaces the player's stored chat with that friend.
  void UploadLastMessages(const std::string& friendPlayfabID,
                          const std::vector<std::shared_ptr<tarvocore::MessageData>>& messages);

 private:
  using TextMap = std::map<std::string, std::string, std::less<>>;

  /// A device id and the account that it opened.
  struct DeviceAccount {
    std::string CustomId;
    std::string PlayFabId;
  };

  void Start() override;

  void SendLogin(std::string operation, Json body, LoginStates state, LoginCallback callback,
                 BackendErrorCallback onError);
  /// The credentials of a log-in with a password, with the device's proof of an earlier log-in.
  static Json PasswordLogin(std::string_view nameKind, const std::string& name, const std::string& password);
  /// Keeps the error's code in `LastLoginError`, and whether the server answered it, before `onError` hears
  /// it.
  BackendErrorCallback NotingLoginError(BackendErrorCallback onError);
  void OnLoginSucess(const tarvocore::LoginResult& result, LoginCallback callback);
  void RegisterAndLogin(const Json& credentials, const LoginCallback& callback);
  void RememberLinkedIds(const tarvocore::AccountInfo& account);

  void FindFriend(std::string nameKind, const std::string& name, PlayFabCallback callback,
                  BackendErrorCallback onNotFound);

  void MergeTitleData(TextMap cache, TextMap hashes, const Json& changes);
  void GetWholeTitleData();
  bool AdoptTitleData(TextMap data);
  void SetGlobals();
  void FormatTouchInputByScreenSize();
  void CalculateMinAndMaxAbilityPowerGemMultipliers();
  void IndexTitleData();
  void ReadTitleData(std::string_view key, const std::function<void(const Json&)>& read) const;

  std::optional<TextMap> titleData;
  bool hasTitleDataFailed = false;
  std::string defaultArena;
  std::string mAccountInfoSocialId;
  std::string mAccountInfoCustomId;
  DeviceAccount knownDevice;
  /// Whether the server sent `LastLoginError`, rather than the call getting no answer.
  bool wasLastLoginErrorAnswered = false;
};

}  // namespace tarvo
