/*
 * Follows the game from launch to the home screen through first starts, restarts, damaged files, a
 * missing server, refused logins and changed content. The Startup fixture launches the game and
 * records which packages are downloaded and which pages are opened, and most checks compare those
 * records with what the start should have needed. Tests that are not about the terms or the first
 * download begin with a filled package cache and a stored acceptance. The derived fixtures differ
 * in how they set up the server: its arguments, its title data or its content folder.
 */
#include <gmock/gmock.h>

#include "base/strings.h"
#include "engine/assets/archive.h"
#include "engine/assets/package_manifest.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "engine/text/label.h"
#include "game/app/boot/game_manager.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/arenas.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/packages/package_cache.h"
#include "game/content/resource_constants.h"
#include "game/home/home_screen.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/screens/scene_loader.h"
#include "game/tutorial/dialogs/visual_dialog_manager.h"
#include "game/tutorial/tutorial_manager.h"
#include "services/games_sign_in.h"
#include "support/api_client.h"
#include "support/game_test.h"
#include "support/local_packages.h"

namespace tarvo {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::StartsWith;

constexpr const char* LOGIN_FAILED = "IDS_TARVO_D01_UI_LOGIN_FAILED_MESSAGE";

class Startup : public GameTest {
 protected:
  using GameTest::GameTest;

  // Both subscriptions are made after Launch. The list of downloads begins anew with each launch,
  // while openedPages keeps growing over a whole test. Only addresses with the package extension
  // are counted, so other requests do not disturb the exact numbers that tests expect.
  void LaunchAndWatch() {
    Launch();
    downloads.clear();
    AssetBundleManager::OnDownloadStarted().Subscribe([this](const std::string& url, std::int64_t) {
      if (url.find(AssetBundleManager::ASSET_BUNDLE_EXTENSION) != std::string::npos) downloads.push_back(url);
    });
    Device::OnUrlOpened().Subscribe([this](const std::string& url) { openedPages.push_back(url); });
  }

  /// As a player who has been here before, but with a new account.
  void LaunchWithTermsAccepted() {
    // The cache and the acceptance have to be in place before the launch reads them. With every
    // package already there, a test sees only the downloads that it causes itself.
    FillPackageCache(Device::DataFolder());
    StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
    LaunchAndWatch();
  }

  static std::string AccountId() { return PlayFabManager::instance()->PlayFabId; }

  void ReachHomeAs(const std::string& account) {
    WaitForScreen(ScreenNames::Home);
    EXPECT_EQ(AccountId(), account);
  }

  std::vector<std::string> downloads;
  std::vector<std::string> openedPages;
};

TEST_F(Startup, FirstStartAsksAndDownloadsAndTheSecondDoesNeither) {
  LaunchAndWatch();
  RunSeconds(1);
  Screenshot("splash");
  SkipSplash();

  WaitForScreen(ScreenNames::AcceptTermsOfConditions);
  Screenshot("terms");
  EXPECT_FALSE(FindNode("AcceptButton")->Get<TarvoButton>()->IsInteractable());
  // Escape must not put the terms away: the next tap finds its button only while they are still
  // open.
  PressKey(Key::Escape);
  Tap("TermsButton");
  EXPECT_THAT(openedPages, ElementsAre(server.Url() + "/terms"));
  WaitForNode("popup_generic_message/AcceptButton");
  RunSeconds(0.5);
  Screenshot("terms_page_unopened");
  EXPECT_THAT(TextOf("popup_generic_message/Message"), HasSubstr(server.Url() + "/terms"));
  Tap("popup_generic_message/AcceptButton");
  WaitUntil([] { return !Ui().IsShowing(ScreenNames::PopupGenericMessage); }, "the popup's close");
  AcceptTerms();

  // Waiting for more than 20 started packages puts the following checks in the middle of the
  // download, while both bars are still on screen.
  WaitUntil([this] { return downloads.size() > 20; }, "the download");
  Screenshot("download");
  EXPECT_THAT(TextOf("LocalBar/Value"), MatchesRegex("[0-9.]+ MB / [0-9.]+ MB"));
  EXPECT_THAT(TextOf("GlobalBar/Value"), EndsWith("%"));
  // The queue's share and the download's bytes each say what they count, or they would read as one measure.
  EXPECT_EQ(TextOf("GlobalBar/Caption"), "Getting the game ready");
  EXPECT_EQ(TextOf("LocalBar/Caption"), "Downloading pictures and sounds");
  WaitForScreen(ScreenNames::Home);
  EXPECT_THAT(Player().UserAccountInfo->DisplayName, StartsWith("Guest"));
  EXPECT_EQ(GameManager::LoginPreference(), GameManager::LOGIN_PREF_SOCIAL);
  EXPECT_TRUE(TutorialManager::instance()->HasCompletedMainTutorial());

  const std::string account = AccountId();
  // The second start runs on the profile that the first one left, so neither the splash, the terms
  // nor a download is handled here.
  LaunchAndWatch();
  // The arena behind the home screen is loaded while the finished download is still in view, and only then.
  std::vector<bool> arenaLoadsWithHome;
  // Each scene load notes whether the home screen existed when it began. The expected single false
  // means one load, begun before there was a home screen.
  SceneLoader::instance()->onSceneLoadStarted.Subscribe(
      [&] { arenaLoadsWithHome.push_back(Ui().GetScreen(ScreenNames::Home) != nullptr); });
  // The packages are checked as soon as the home screen exists, before ReachHomeAs waits for it to
  // be shown, so a package that came in late would be noticed.
  WaitUntil([] { return Ui().GetScreen(ScreenNames::Home) != nullptr; }, "the home screen");
  for (const char* package : {HomeScreen::PROMO_ASSET_BUNDLE, ResourceConstants::MENU_MUSIC_ASSET_BUNDLE}) {
    EXPECT_TRUE(AssetBundleManager::IsAssetBundleLoaded(package)) << package;
  }
  ReachHomeAs(account);
  EXPECT_THAT(downloads, IsEmpty());
  EXPECT_THAT(arenaLoadsWithHome, ElementsAre(false));
  EXPECT_TRUE(SceneLoader::IsSceneActive(Arenas::DefaultArenaId()));
}

TEST_F(Startup, DamagedFilesCostNeitherTheAccountNorMoreThanThemselves) {
  GamesSignIn::Current().IsAvailable = false;  // So that only the device id leads back to the account.
  BootToHome();
  const std::string account = AccountId();
  const std::filesystem::path profile = Device::DataFolder();
  EXPECT_EQ(GameManager::LoginPreference(), GameManager::LOGIN_PREF_DEVICE);

  Quit();
  // The damage is done between Quit and the next launch, so the game meets it while starting. The
  // cached title data breaks off in the middle of its JSON, and one package holds plain text; only
  // that package may be fetched again.
  StoredSettings::SetString(PlayFabManager::TITLE_DATA_CACHE, R"({"CharacterList": "[{"})");
  WriteFileAtomically(profile / "localization.v0", "not a package");
  LaunchAndWatch();
  ReachHomeAs(account);
  EXPECT_THAT(downloads, ElementsAre(HasSubstr("/localization.v0")));

  Quit();
  // This writes past StoredSettings straight into its file, which is why the engine is restarted
  // before the launch. The stored acceptance is lost with the file, so the terms come up again,
  // yet the device id still has to lead to the old account.
  WriteFileAtomically(profile / StoredSettings::FILE_NAME, "{\"TERMS_AND");
  RestartEngine();
  LaunchAndWatch();
  AcceptTerms();
  ReachHomeAs(account);
}

TEST_F(Startup, WaitsForAServerThatIsDownAndNoticesWhenItGoesAgain) {
  server.Stop();
  LaunchWithTermsAccepted();
  WaitForScreen(ScreenNames::DisconnectionPopup);
  Screenshot("disconnected");
  Tap("RetryButton");
  // The button has to go and come back: that is one retry that ran and failed, and not the first
  // popup still standing there.
  WaitUntilGone("RetryButton");
  WaitForNode("RetryButton");

  server.Start();
  Tap("RetryButton");
  WaitForScreen(ScreenNames::Home);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::DisconnectionPopup));

  // Nothing is tapped after the server stops, so the game has to notice the loss by itself while
  // the home screen is open.
  server.Stop();
  WaitForScreen(ScreenNames::DisconnectionPopup);
  server.Start();
  Tap("RetryButton");
  WaitUntilClosed(ScreenNames::DisconnectionPopup);
  EXPECT_TRUE(Ui().GetScreen(ScreenNames::Home)->IsInteractable());
}

TEST_F(Startup, AFailedLoginOffersARetry) {
  LaunchWithTermsAccepted();
  WaitUntil([] { return GameManager::instance()->IsInternetAvailable; });
  // The server goes only after the connection check has passed, so that the login is what fails.
  // Stopping it sooner would lead to the disconnection popup instead.
  server.Kill();
  AnswerPopup(LOGIN_FAILED);
  // The first answer retries against a server that is still away. The popup has to be seen closing
  // before it is awaited again, or the wait would be content with the old one. Only then does the
  // server return, and the second answer gets through.
  WaitUntilClosed(ScreenNames::PopupGenericMessage);
  WaitForScreen(ScreenNames::PopupGenericMessage);
  server.Start();
  AnswerPopup(LOGIN_FAILED);
  WaitForScreen(ScreenNames::Home);
}

TEST_F(Startup, ARememberedPasswordThatFailsLeavesTheWayInAsAGuest) {
  // Set before the first boot, the name and password register a new account, as the Username check
  // shows. The later wrong password then fails for an account that exists.
  PlayFabManager::SetUsername("somebody");
  PlayFabManager::SetPassword("first password");
  BootToHome();
  const std::string registered = AccountId();
  EXPECT_EQ(Player().UserAccountInfo->Username, "somebody");

  PlayFabManager::SetPassword("wrong password");
  Launch();
  // Cancelling gives up the remembered login and goes on with another account, so the player still
  // reaches the home screen.
  AnswerPopup(LOGIN_FAILED, "CancelButton");
  WaitForScreen(ScreenNames::Home);
  EXPECT_NE(AccountId(), registered);
}

TEST_F(Startup, GoesOnWhenTheServerReturnsBeforeTheTitleDataCame) {
  LaunchWithTermsAccepted();
  // The server is taken away in the very moment the login succeeds, so the player is logged in but
  // the title data has not come.
  PlayFabManager::instance()->onPlayerLogin.Subscribe([this] { server.Kill(); });
  WaitForScreen(ScreenNames::DisconnectionPopup);
  // Lets the calls still under way finish first, so that the check below does not merely come too
  // early.
  WaitForBackend();
  EXPECT_FALSE(PlayFabManager::instance()->IsTitleDataLoaded());

  server.Start();
  Tap("RetryButton");
  WaitForScreen(ScreenNames::Home);
  // Characters are there only if the data missed the first time was asked for again after the
  // retry.
  EXPECT_FALSE(Player().Characters.empty());
}

/// A server that takes two new accounts a minute, one of them kept for addresses that have made none.
class CrowdedStartup : public Startup {
 protected:
  CrowdedStartup() : Startup({.Arguments = {"--new-accounts-per-minute", "2"}}) {}
};

// A newcomer's first start beside a flood of sign-ups: the game says that the server is busy, not that the
// connection failed, and offers the retry.
TEST_F(CrowdedStartup, ANewcomerRefusedForTheBoundOfNewAccountsIsToldToWaitAndMayRetry) {
  constexpr std::uint32_t FIRST_FLOOD_ADDRESS = 0x7F000101;
  // Of the two places in a minute, the first device takes the open one. The second takes the one
  // kept for new addresses, which it can do only because its address differs from the first. The
  // game, coming third, finds neither left.
  for (std::uint32_t index = 0; index < 2; ++index) {
    ApiClient(server.Port(), FIRST_FLOOD_ADDRESS + index).LogIn(fmt::format("flood-device-{}", index));
  }
  LaunchWithTermsAccepted();
  AnswerPopup("IDS_TARVO_D01_UI_LOGIN_BUSY_MESSAGE");
  WaitUntilClosed(ScreenNames::PopupGenericMessage);
  // The popup's return shows that the retry did run and was refused again, as the minute's places
  // are still taken.
  WaitForNode("popup_generic_message/AcceptButton");
  EXPECT_TRUE(Player().Characters.empty());
}

class BannedStartup : public Startup {
 protected:
  BannedStartup() : Startup({.TitleData = {{"BannedCL", "[1]"}}}) {}
};

TEST_F(BannedStartup, StopsBeforeAnyOtherTaskAndQuitsAfterTheGamesPage) {
  LaunchWithTermsAccepted();
  AnswerPopup("IDS_TARVO_D01_UI_BANNED_CL_POPUP_MESSAGE");
  // Time enough for later startup tasks to show themselves, if they ran: the checks below expect
  // one opened page, no characters and the download screen still in view.
  RunSeconds(6);
  Screenshot("banned_build");
  EXPECT_THAT(openedPages, ElementsAre(server.Url() + "/"));
  EXPECT_TRUE(Player().Characters.empty());
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::DownloadContent));

  // Going to the background, as when the opened page takes over, must not end the game; it quits
  // when the player comes back to it.
  Engine::Current().SetPaused(true);
  EXPECT_FALSE(Engine::IsQuitting());
  Engine::Current().SetPaused(false);
  EXPECT_TRUE(Engine::IsQuitting());
}

class DialogStartup : public Startup {
 protected:
  // The two steps share a sequence number but have their own ids, and the first names the second
  // as its next step.
  DialogStartup()
      : Startup({.TitleData = {{"VisualDialog", R"([{"Id": "first", "SequenceId": 4, "NextStepId": "last"},
                                                    {"Id": "last", "SequenceId": 4, "StepId": 1, "Action": 2}])"}}}) {
  }
};

TEST_F(DialogStartup, TheDialogsAreReadOnceTheDownloadIsDone) {
  BootToHome();
  // Steps are looked up by their own id, and an unknown id gives null. The assertion guards the
  // lines below, which read through the pointer.
  const auto* last = VisualDialogManager::instance()->GetSequence("last");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->SequenceId, 4);
  EXPECT_EQ(last->Action, 2);
  EXPECT_EQ(VisualDialogManager::instance()->GetSequence("first")->NextStepId, "last");
  EXPECT_EQ(VisualDialogManager::instance()->GetSequence("none"), nullptr);
}

class CarrierStartup : public Startup {
 protected:
  // With a limit of 0 megabytes, even one small package is enough to make the game ask.
  CarrierStartup()
      : Startup({.TitleData = {{"GameplayConstants", R"({"MinMegabytesToPromptForCarrierData": 0})"}}}) {}
};

TEST_F(CarrierStartup, AsksBeforeItDownloads) {
  Device::Facts().Reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  LaunchWithTermsAccepted();
  // The package is removed after the launch because LaunchWithTermsAccepted fills the cache itself
  // and would put back one removed earlier.
  remove(Device::DataFolder() / "vekt_01.v0");
  WaitForScreen(ScreenNames::PopupGenericMessage);
  EXPECT_THAT(TextOf("popup_generic_message/Message"), testing::ContainsRegex("[0-9]\\.[0-9]{2} MB"));
  EXPECT_THAT(downloads, IsEmpty());
  Tap("AcceptButton");
  WaitForScreen(ScreenNames::Home);
  // Exactly the missing package travels, and only after the player has agreed.
  EXPECT_EQ(downloads.size(), 1u);
}

/// A copy of the built packages, for a server whose content changes.
struct OwnContent {
  // Without the recursive option, copy takes the files directly in the folder and no subfolders.
  // The tests change this copy, so the built packages stay as they are.
  OwnContent() { copy(Engine::DefaultContentFolder() / "packages", content.Path()); }

  /// Gives a package other bytes, and the manifests its new hash.
  void Republish(const std::string& name) const {
    Archive package = Archive::Read(ReadFile(content.Path() / name).value());
    // Taken before the file is overwritten, since this hash is what finds the place to change in
    // the manifest.
    const std::string oldHash = PackageManifest::HashOf(ReadFile(content.Path() / name).value());
    package.Entries.push_back({.Path = "notes", .Kind = "text", .Extension = ".txt", .Bytes = "changed"});
    const std::string bytes = package.Write(Archive::Compression::None);
    WriteFileAtomically(content.Path() / name, bytes);

    Archive manifest = Archive::Read(ReadFile(content.Path() / "high").value());
    // The manifest's first entry holds the hashes as text, so swapping the old for the new is all
    // it takes. The game then sees a package that differs from its cached one.
    manifest.Entries.at(0).Bytes =
        ReplaceAll(manifest.Entries.at(0).Bytes, oldHash, PackageManifest::HashOf(bytes));
    WriteFileAtomically(content.Path() / "high", manifest.Write(Archive::Compression::None));
  }

  TemporaryDirectory content;
};

// OwnContent has to stay the first base: bases are built in this order, so the folder exists when
// the Startup constructor is given its path, and it is deleted only after the fixture is gone.
class ChangingStartup : protected OwnContent, public Startup {
 protected:
  ChangingStartup() : Startup({.Content = content.Path()}) {}
};

TEST_F(ChangingStartup, OneChangedPackageTravelsAlone) {
  // Fills the cache with the unchanged packages, so that the republished one is the only
  // difference at the next launch.
  BootToHome();
  Republish("oska_01.v0");
  LaunchAndWatch();
  WaitForScreen(ScreenNames::Home);
  EXPECT_THAT(downloads, ElementsAre(HasSubstr("/oska_01.v0")));
}

TEST_F(ChangingStartup, AFailingDownloadIsRunSixTimesBeforeThePlayerIsAsked) {
  Republish("oska_01.v0");
  // The manifest still names the new package but the server no longer has it, so each attempt to
  // fetch it fails.
  rename(content.Path() / "oska_01.v0", content.Path() / "away");
  LaunchWithTermsAccepted();
  WaitForScreen(ScreenNames::PopupGenericMessage);
  EXPECT_EQ(downloads.size(), 6u);

  // The file has to be back before the popup is answered, as the answer starts the download again.
  // One more attempt is then enough, which makes 6 + 1 = 7.
  rename(content.Path() / "away", content.Path() / "oska_01.v0");
  AnswerPopup("IDS_TARVO_D01_CONTENTDOWNLOAD_POPUP_ERROR_MESSAGE");
  WaitForScreen(ScreenNames::Home);
  EXPECT_EQ(downloads.size(), 7u);
}

}  // namespace
}  // namespace tarvo
