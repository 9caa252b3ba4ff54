#pragma once

#include "core/progression/backend_api.h"
#include "engine/localization/localization.h"
#include "game/backend/session/login_results.h"
#include "game/shell/app_state.h"

namespace tarvocore {
struct GarbageDropSettings;
}

namespace tarvo {

class QualityManager;

/// The boot object, which lives in the boot scene for the whole run. It leads from the splash screen through
/// the terms, the log-in and the download to the tutorial or the home screen, and holds the few values that
/// belong to the whole application: those that the rest of the game reads are its `AppState`.
class GameManager : public AppState, public ParameterProvider {
 public:
  using LoginReturn = tarvo::LoginReturn;
  using LinkReturn = tarvo::LinkReturn;

  /// Empty when no scene holds one.
  static Handle<GameManager> instance() { return AppState::instance().As<GameManager>(); }

  static constexpr const char* BOOT_SCENE = "boot";
  static constexpr const char* LOGIN_PREF_DEVICE = "LoginDevice";
  static constexpr const char* LOGIN_PREF_SOCIAL = "LoginSocial";
  static constexpr std::array<const char*, 3> LOCALIZATION_SOURCES = {
      "LocalizationSourceText", "LocalizationSourceImage", "LocalizationSourceAudio"};

  void Describe(Fields& fields) override;

  /// True from the first check that passes; `ConnectivityManager` knows the present state.
  bool IsInternetAvailable = false;
  /// The account that this device's id opened before the log-in, if one was looked for and found.
  std::optional<tarvocore::PlayerData> DevicePlayerData;
  Handle<QualityManager> DeviceQualityManager;

  // The steps of start-up, each of which leads to the next.

  void CheckTermsAndConditions();
  void InitLogin() { Login(); }
  /// Also after signing out. A failure is told to the player, who can try again.
  void Login();
  void LoginWithSocialAccount(tarvo::LoginCallback callback);
  void LoginWithDeviceIdFinal();
  void LoginWithUsernameAndPassword();
  void LoginCallback(LoginReturn result);
  void DownloadData();
  /// The tutorial instead, while it is unfinished.
  void GoToHome();
  /// Loads, out of sight, the arena that the home screen shows, so that it need not wait for it.
  void PrepareHome();
  static void ShowLoadingScreen(std::string message);

  // The games account

  /// The way that the last automatic log-in succeeded.
  static std::string LoginPreference();
  static void SetLoginPreference(std::string_view preference);
  static void SetLoginPreferenceSocial() { SetLoginPreference(LOGIN_PREF_SOCIAL); }
  /// Signs out of the games account too.
  static void SetLoginPreferenceDevice();
  void LinkSocialAccount(LinkCallback callback) const;
  static void SignOut();
  const std::string& SocialId() const { return mSocialId; }
  bool SocialAccountServicesOk() const { return googlePlayGamesOk; }

  // The device id, which `AppState` keeps

  /// Makes this device open the account that is logged in.
  static void OverwriteDeviceIdWithPlayFabCustomId();

  // Languages and title data

  /// Only English until the title data names more.
  std::vector<std::string> SupportedLanguages();
  /// The code of the current language, such as "es"; empty when no source has it.
  std::string GetLocalizationCulture() const;
  /// A built-in source; a missing one is skipped.
  void LoadLocalizationFile(std::string_view resourceName);
  /// Replaces the source of the same name.
  void LoadLocalizationFile(std::shared_ptr<const LocalizationSource> source);
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;
  /// Throws until title data is loaded.
  static const tarvocore::GarbageDropSettings& GetExplosionConstants();

 private:
  void OnCreate() override;
  void Start() override;

  void ShowSplash();
  void OnInternetCheckFinished();
  void RetryLogin();
  void ShowMilestoneLogin();
  void LoginWithAnyAccount();
  void ShowLoginFailure(bool offersDeviceAccount);
  static Routine ReportLogin();

  std::string homeScreenPath;
  /// What is seen between the first screens, until the download screen opens.
  Handle<Node> backdrop;

  std::map<std::string, std::shared_ptr<const LocalizationSource>> languageSources;
  std::optional<std::vector<std::string>> SupportedLanguagesLoaded;
  bool googlePlayGamesOk = false;
  std::string mSocialId;
  std::string username;
};

}  // namespace tarvo
