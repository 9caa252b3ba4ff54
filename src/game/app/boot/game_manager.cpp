/*
 * Starts the application and passes the player from one screen to the next. `Start` sets up
 * languages, quality and audio and opens the splash screen, whose completion leads to the terms or
 * straight to the log-in. `DownloadData` continues with the content download and ends in
 * `GoToHome`. Each step hands the next one to a screen as a callback, so the order lies in these
 * subscriptions and not in one function. Localization sources are kept by name for looking up the
 * current language's code.
 */
#include "game/app/boot/game_manager.h"

#include "base/log.h"
#include "engine/assets/resources.h"
#include "engine/localization/localization_source.h"
#include "engine/os/stored_settings.h"
#include "engine/render/graphics.h"
#include "game/app/boot/splash_screen.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/app/download/content_download_screen.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/content_switches.h"
#include "game/content/quality/quality_manager.h"
#include "game/home/home_screen.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/screens/loading_screen.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "services/games_sign_in.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

const RegisterComponent<GameManager> REGISTRATION("GameManager");

constexpr int STARTUP_FRAME_RATE = 30;

}  // namespace

void GameManager::Describe(Fields& fields) {
  fields.Required("homeScreenPath", homeScreenPath);
  fields.Optional("isInTestbedMode", isInTestbedMode);
  fields.Optional("forcedPlatform", forcedPlatform);
  fields.Optional("backdrop", backdrop);
}

void GameManager::OnCreate() {
  // Comes before the rest of the set-up, so a run that is not verbose is silent from here on,
  // including the warning in `GoToHome`.
  if (!LaunchSettings::Current().Verbose) Log::SetLevel(LogLevel::Off);
  Singleton::OnCreate();
}

void GameManager::Start() {
  ContentSwitches::SetUseRawAssets(false);
  ContentSwitches::SetSimulateLocalDownload(false);
  googlePlayGamesOk = GamesSignIn::Current().IsAvailable;
  Time::SetTargetFrameRate(STARTUP_FRAME_RATE);

  // Loaded before the splash screen is shown, so that the first screens already find their texts.
  for (const char* source : LOCALIZATION_SOURCES)
    LoadLocalizationFile(source);
  DeviceQualityManager = Get<QualityManager>();
  AudioManager::instance()->LoadDefaultBanks();
  // A testbed gets languages, quality and audio, but no splash screen, and so none of the steps
  // that follow from it.
  if (isInTestbedMode) return;
  ShowSplash();
  BattleManager::instance()->VFXManager->Init();
}

void GameManager::ShowSplash() {
  UIManager::instance()->ShowScreen<SplashScreen>(ScreenNames::Splash, {}, [this](SplashScreen& splash) {
    // Any stored value other than 0 counts as accepted. The choice is made when the splash screen
    // is set up, not when it completes.
    const bool hasAccepted = StoredSettings::GetInt(TermsOfConditionsPopup::ACCEPTED_KEY) != 0;
    splash.onComplete.Subscribe(
        this, hasAccepted ? &GameManager::InitLogin : &GameManager::CheckTermsAndConditions);
  });
}

void GameManager::CheckTermsAndConditions() {
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::ShownEULA);
  UIManager::instance()->ShowScreen(ScreenNames::AcceptTermsOfConditions, {}, [this](TarvoScreen& terms) {
    // Closing the screen is the step that counts as acceptance: it is logged and the log-in
    // begins.
    terms.OnClosedAction = [this, &terms] {
      TarvoEvent::instance()->LogTagEvent(TarvoEventType::AcceptedEULA);
      terms.OnClosedAction = nullptr;
      Login();
    };
  });
}

void GameManager::DownloadData() {
  // Runs as a routine beside the download screen, so the download does not wait for the report.
  StartRoutine(ReportLogin());
  UIManager::instance()->ShowScreen<ContentDownloadScreen>(
      ScreenNames::DownloadContent, {}, [this](ContentDownloadScreen& screen) {
        // Removed only once the download screen exists, so that no gap is seen. The check covers a
        // scene without a backdrop and a second pass after it is gone.
        if (backdrop) backdrop->Destroy();
        screen.onComplete.Subscribe(this, [this] {
          // Done when the download is complete and before `GoToHome`, which may start the tutorial
          // at once.
          if (const auto tutorial = TutorialState::instance()) tutorial->PopulateVisualDialogues();
          GoToHome();
        });
      });
}

void GameManager::GoToHome() {
  const auto tutorial = TutorialState::instance();
  if (!tutorial->HasCompletedMainTutorial()) {
    // True means that the tutorial has taken over. When it has nothing to start, the player falls
    // through to the home screen and is not left without one.
    if (tutorial->StartTutorial(true)) return;
    Log::Warning(
        "Tarvo.GameManager.GoToHome. The tutorial counts as unfinished, but has nothing left to start");
  }
  UIManager::instance()->ShowScreen(homeScreenPath);
}

void GameManager::PrepareHome() {
  Graphics::PrepareSmoothEdges();
  // While the main tutorial is unfinished `GoToHome` tries that first, so the menu arena is not
  // loaded ahead.
  if (TutorialState::instance()->HasCompletedMainTutorial()) {
    SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false,
                                          &HomeScreen::PreparePackages);
  }
}

void GameManager::ShowLoadingScreen(std::string message) {
  // The message is copied into the callback, which therefore does not depend on this call's
  // argument. The cast throws if the screen shown is not a `LoadingScreen`.
  UIManager::instance()->ShowLoadingScreen(
      [message](TarvoScreen& screen) { dynamic_cast<LoadingScreen&>(screen).SetMainMessage(message); });
}

std::vector<std::string> GameManager::SupportedLanguages() {
  const auto session = PlayFabManager::instance();
  // Asked for until title data has arrived, then kept. The fallback below is not stored, so an
  // early call does not fix the list to the default language.
  if (!SupportedLanguagesLoaded && session->IsTitleDataLoaded()) {
    SupportedLanguagesLoaded = session->GetTitleData<std::vector<std::string>>("AvailableLanguages");
  }
  return SupportedLanguagesLoaded.value_or(std::vector{std::string(Localization::DEFAULT_LANGUAGE)});
}

std::string GameManager::GetLocalizationCulture() const {
  // The map is ordered by name, so when several sources list the language, the first by name
  // supplies the code.
  for (const auto& [name, source] : languageSources) {
    const auto language = std::ranges::find(source->Languages, Localization::CurrentLanguage(),
                                            &LocalizationSource::Language::Name);
    if (language != source->Languages.end()) return language->Code;
  }
  return {};
}

void GameManager::LoadLocalizationFile(std::string_view resourceName) {
  if (const auto source = Resources::Load<LocalizationSource>(resourceName)) LoadLocalizationFile(source);
}

void GameManager::LoadLocalizationFile(std::shared_ptr<const LocalizationSource> source) {
  // Stored before the next line moves the pointer away. `GetLocalizationCulture` searches this
  // map, so a source that is only added to `Localization` would not be found there.
  languageSources[source->Name()] = source;
  Localization::AddSource(std::move(source));
}

std::optional<std::string> GameManager::GetParameterValue(const std::string& parameter) {
  // Any other parameter yields nothing, which is distinct from a user name that is still empty.
  return parameter == "USERNAME" ? std::optional(username) : std::nullopt;
}

const tarvocore::GarbageDropSettings& GameManager::GetExplosionConstants() {
  return GameData::Battle().Garbage;
}

}  // namespace tarvo
