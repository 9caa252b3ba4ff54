/*
 * Publishes small packages into a folder that the test server hands out, and checks how the asset
 * bundle manager downloads, caches, loads and unloads them. The site writes each package together
 * with a manifest of hashes and a list of sizes. The fixture logs in, records the name of each
 * started download and turns callbacks into values a test can wait for. A test makes an update by
 * publishing new text and restarting, after which the manifest's hash no longer fits the cached
 * one.
 */
#include <gmock/gmock.h>

#include <regex>

#include "base/files.h"
#include "engine/assets/package_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/os/device.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/packages/content_addresses.h"
#include "game/content/packages/package_cache.h"
#include "game/shell/network/time_manager.h"
#include "support/backend_test.h"

namespace tarvo {
namespace {

using Manager = AssetBundleManager;
using Names = std::vector<std::string>;
using Outcome = std::optional<std::string>;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// A small content folder for the server. Each package holds one text, "note".
class ContentSite {
 protected:
  // Hall and doors depend on each other, so loading either has to cope with a cycle. Garden stands
  // alone.
  ContentSite() {
    Publish("hall", "marble", {"doors.v0", "lamps.v0"});
    Publish("doors", "oak", {"hall.v0", "lamps.v0"});
    Publish("lamps", "brass");
    Publish("garden", "roses");
  }

  void Publish(const std::string& name, const std::string& note, Names dependencies = {}) {
    const std::string file = name + ".v0";
    const std::string bytes =
        Archive{file, {{"note", "text", ".txt", note}}}.Write(Archive::Compression::None);
    Serve(file, bytes);
    // Publishing a name again replaces its entry. Otherwise the manifest would list the file
    // twice, with the old hash first.
    std::erase_if(manifest.Packages, [&](const auto& entry) { return entry.Name == file; });
    manifest.Packages.push_back({file, PackageManifest::HashOf(bytes), std::move(dependencies)});
    sizes[file] = std::ssize(bytes);

    // The manifest travels as a JSON asset inside a package of its own. It is written anew at each
    // publish, so its hashes fit the packages just served.
    const AssetData list{"AssetBundleManifest", "manifest", ".json", ToJson(manifest).Dump()};
    Serve("defaultQuality", Archive{"defaultQuality", {list}}.Write(Archive::Compression::None));
    Serve("BundleSizes.json", ToJson(sizes).Dump());
  }

  void Serve(const std::string& file, std::string_view bytes) const {
    WriteFileAtomically(Site() / file, bytes, {.Durable = false});
  }

  std::filesystem::path Site() const { return folder.Path() / "site"; }

  TemporaryDirectory folder;
  PackageManifest manifest;
  std::map<std::string, std::int64_t> sizes;
};

// Bases are constructed in the order they are listed, so the site is filled before BackendTest is
// given its folder.
class PackageDelivery : protected ContentSite, public BackendTest {
 protected:
  PackageDelivery() : BackendTest({}, {.Content = Site()}) { Begin(); }

  void Begin() {
    LogIn();
    // Cleared after the login, so the list holds only what is fetched from here on, also after a
    // restart.
    downloads.clear();
    Manager::OnDownloadStarted().Subscribe([this](const std::string& url, std::int64_t) {
      // An address ending in hall.v0?st=... becomes hall.v0 without its query, and the stem then
      // drops .v0.
      downloads.push_back(std::filesystem::path(ContentAddresses::WithoutQuery(url)).stem());
    });
  }

  void Restart() {
    RestartGame();
    Begin();
  }

  // An empty outcome means success; otherwise it holds the error text. Without names, the manager
  // picks the packages itself.
  Outcome LoadAll(Names names = {}) {
    return Await<Outcome>([&](auto done) { Manager::LoadOrDownloadAllAssetBundlesAsync(names, done); });
  }

  std::shared_ptr<Package> Load(const std::string& name) {
    return Await<std::shared_ptr<Package>>(
        [&](auto done) { Manager::LoadOrDownloadAssetBundleAsync(name, done); });
  }

  // Loads the package too if it is not in memory yet, so it also shows whether a package can be
  // had at all.
  std::string NoteOf(const std::string& name) {
    const auto note = Await<std::shared_ptr<TextAsset>>(
        [&](auto done) { Manager::LoadAssetFromBundleAsync<TextAsset>(name, "note", done); });
    return note ? note->Text : "none";
  }

  // The names keep the order of the manager's list and not that of loading: lamps comes before
  // garden even when garden was loaded first.
  static Names Loaded() {
    Names names = Manager::GetAllAssetBundleNames();
    std::erase_if(names, std::not_fn(Manager::IsAssetBundleLoaded));
    return names;
  }

  static std::filesystem::path Cached(const std::string& file) { return Device::DataFolder() / file; }

  Names downloads;
};

TEST_F(PackageDelivery, DownloadsOnceAndThenOnlyWhatChanged) {
  const auto announced = [this] {
    std::pair<int, std::int64_t> batch;
    const auto onCount = [&](int count, std::int64_t bytes) { batch = {count, bytes}; };
    EXPECT_EQ(
        Await<Outcome>([&](auto done) { Manager::LoadOrDownloadAllAssetBundlesAsync({}, done, onCount); }),
        std::nullopt);
    return batch;
  };
  EXPECT_EQ(announced().second,
            sizes["hall.v0"] + sizes["doors.v0"] + sizes["lamps.v0"] + sizes["garden.v0"]);
  EXPECT_THAT(downloads, UnorderedElementsAre("hall", "doors", "lamps", "garden"));

  Restart();
  // The count covers all packages to load, the bytes only those to download. With everything
  // cached that makes 4 and 0.
  EXPECT_EQ(announced(), std::pair(4, std::int64_t{0}));
  EXPECT_THAT(downloads, IsEmpty());

  Publish("lamps", "copper");
  Restart();
  EXPECT_EQ(announced(), std::pair(4, sizes["lamps.v0"]));
  EXPECT_THAT(downloads, ElementsAre("lamps"));
  EXPECT_EQ(NoteOf("lamps"), "copper");
}

TEST_F(PackageDelivery, TakesTheEnabledPackagesUnlessSomeAreNamed) {
  Serve("EnabledBundles.json", R"(["garden.v0"])");
  Serve("BundleSizes.json", "<html>");
  // A single load does not fetch the manifest. Tests that load one package therefore run LoadAll
  // for another one first.
  EXPECT_EQ(Load("garden"), nullptr) << "there is no manifest yet";

  EXPECT_EQ(LoadAll(), std::nullopt);
  EXPECT_THAT(Loaded(), ElementsAre("garden.v0"));
  // The list of sizes is not valid JSON here, which leaves the size at 0 but does not stop the
  // loading.
  EXPECT_EQ(Manager::GetAssetBundleSize("garden"), 0);
  Names named = {"attic", "lamps.v0", "cellar"};
  EXPECT_EQ(Await<Outcome>([&](auto done) { Manager::LoadOrDownloadAllAssetBundlesAsync(named, done); }),
            "Failed to load the following asset bundles: attic.v0, cellar.v0");
  // The manager completes the names in the caller's own vector. The unknown ones are reported
  // together, and lamps loads all the same.
  EXPECT_THAT(named, ElementsAre("attic.v0", "lamps.v0", "cellar.v0"));
  EXPECT_THAT(Loaded(), ElementsAre("lamps.v0", "garden.v0"));
}

TEST_F(PackageDelivery, AsksForAPackageBeforeItsDependenciesAndForEachBeforeItsOwn) {
  Publish("tower", "stone", {"stairs.v0", "bell.v0"});
  Publish("stairs", "oak", {"rope.v0"});
  Publish("rope", "hemp");
  Publish("bell", "bronze");
  LoadAll({"garden"});
  downloads.clear();

  EXPECT_NE(Load("tower"), nullptr);
  // The order is depth first: tower, then its first dependency stairs, then rope, which stairs
  // needs, and only then bell.
  EXPECT_THAT(downloads, ElementsAre("tower", "stairs", "rope", "bell"));
  Names needed = {"rope.v0"};
  Manager::CollectDependencyBundles("tower", needed);
  // Rope was in the list beforehand and is not added a second time, so it keeps its place in
  // front.
  EXPECT_THAT(needed, ElementsAre("rope.v0", "tower.v0", "stairs.v0", "bell.v0"));
}

TEST_F(PackageDelivery, EveryRequestWaitsForDependenciesAndTheyAreRemembered) {
  LoadAll({"garden"});
  std::vector<Names> loadedAtAnswer;
  const auto request = [&] {
    Manager::LoadOrDownloadAssetBundleAsync("hall", [&](const auto&) { loadedAtAnswer.push_back(Loaded()); });
  };
  request();
  request();
  WaitUntil([&] { return loadedAtAnswer.size() == 2; });
  // Both answers come only when hall, doors and lamps are loaded beside garden, which makes 4. The
  // second request joins the first, and nothing is downloaded twice.
  EXPECT_THAT(loadedAtAnswer, testing::Each(testing::SizeIs(4)));
  EXPECT_THAT(downloads, UnorderedElementsAre("garden", "hall", "doors", "lamps"));

  Restart();
  LoadAll();
  EXPECT_THAT(downloads, IsEmpty()) << "packages that were fetched singly stay cached";
}

TEST_F(PackageDelivery, RunsTwoDownloadsAtATime) {
  int running = 0;
  int most = 0;
  Manager::OnDownloadStarted().Subscribe([&](const auto&, auto) { most = std::max(most, ++running); });
  Manager::OnDownloadFinished().Subscribe([&](const auto&, auto) { --running; });
  LoadAll();
  // There are four packages to fetch, so a higher limit would show here as 3 or 4.
  EXPECT_EQ(most, 2);
}

TEST_F(PackageDelivery, CachesNothingThatIsMissingCutShortOrForged) {
  remove(Site() / "doors.v0");
  Serve("lamps.v0", ReadFile(Site() / "lamps.v0")->substr(0, 40));
  // Hall's bytes form a proper package, so only the hash in the manifest can tell that they are
  // not garden's.
  Serve("garden.v0", *ReadFile(Site() / "hall.v0"));

  const Outcome outcome = LoadAll();
  for (const std::string file : {"doors.v0", "lamps.v0", "garden.v0"}) {
    EXPECT_THAT(outcome.value_or(""), HasSubstr(file));
    EXPECT_FALSE(exists(Cached(file))) << file;
  }
  EXPECT_EQ(NoteOf("hall"), "marble") << "a failed dependency does not fail its user";

  // The same text gives the bytes the known manifest expects. Garden then loads without a restart,
  // so the earlier failure was not held against it.
  Publish("garden", "roses");
  EXPECT_EQ(NoteOf("garden"), "roses");
}

TEST_F(PackageDelivery, RefusesANameThatLeavesTheCache) {
  // The file lands beside the site folder, still inside the temporary directory. The manifest
  // lists it, so it is the name that gets it refused.
  Publish("../escape", "out");
  EXPECT_NE(LoadAll({"../escape"}), std::nullopt);
  EXPECT_THAT(downloads, IsEmpty());
}

TEST_F(PackageDelivery, RecoversFromADamagedCache) {
  LoadAll();
  WriteFileAtomically(Cached("garden.v0"), "moths");
  Restart();
  // The remembered hash still fits the manifest, so the first try reads the spoiled file and
  // fails. The second try downloads garden again, and only garden.
  EXPECT_EQ(LoadAll(), "Failed to load the following asset bundles: garden.v0");
  EXPECT_EQ(LoadAll(), std::nullopt);
  EXPECT_THAT(downloads, ElementsAre("garden"));

  // The hash file breaks off inside a string. No hash can be trusted then, and all four packages
  // are fetched anew.
  WriteFileAtomically(PackageCache::GetCachedHashesFilePath(), R"({"hall.v0": "12)");
  Restart();
  EXPECT_EQ(LoadAll(), std::nullopt);
  EXPECT_EQ(downloads.size(), 4u);
}

TEST_F(PackageDelivery, GoesOnAfterTheServerWasAwayForLongerThanAnAddressLasts) {
  server.Stop();
  EXPECT_EQ(LoadAll(), "Asset bundle manifest could not be loaded, no asset bundles will be loaded");
  server.Start();
  // Two hours are more than the 3600 seconds an address lasts. The client's time offset is worked
  // out again so that new addresses do not count as expired already.
  server.AdvanceClock(std::chrono::hours(2));
  TimeManager::instance()->CalculateClientTimeOffset();
  WaitForBackend();
  EXPECT_EQ(LoadAll(), std::nullopt);
}

TEST_F(PackageDelivery, HoldsDownloadsOnCarrierDataUntilTheyAreAllowed) {
  LoadAll({"lamps"});
  Manager::UnloadAllAssetBundles();
  std::vector<int> pauses;
  Manager::OnDownloadQueuePaused().Subscribe([&](int waiting) { pauses.push_back(waiting); });

  // The network changes at the moment a download starts, so garden's is already running when
  // carrier data sets in. It ends with no package and is not reported as a paused queue.
  Manager::OnDownloadStarted().Subscribe([](const auto&, auto) {
    Device::Facts().Reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  });
  EXPECT_EQ(Load("garden"), nullptr) << "a running download is given up";
  EXPECT_THAT(pauses, IsEmpty());

  const Answer<Outcome> done;
  Manager::LoadOrDownloadAllAssetBundlesAsync({"garden", "hall"}, done);
  EXPECT_EQ(NoteOf("lamps"), "brass") << "the cache still serves";
  RunFrames(10);
  // Garden and hall are held back, and the pause is announced once with both of them, not again in
  // each frame.
  EXPECT_THAT(pauses, ElementsAre(2));
  EXPECT_THAT(Loaded(), ElementsAre("lamps.v0"));

  Manager::SetAllowDownloadOnCarrierData(true);
  WaitUntil([&] { return done.HasArrived(); });
  EXPECT_EQ(done.await_resume(), std::nullopt);
}

TEST_F(PackageDelivery, KeepsWhatHasArrivedWhenTheGameQuitsMidway) {
  Manager::LoadOrDownloadAllAssetBundlesAsync({}, [](const Outcome&) {});
  // Stops midway, as soon as hall is in. Its hash must be stored when the package arrives and not
  // when the batch ends, or hall would be fetched again.
  WaitUntil([] { return Manager::IsAssetBundleLoaded("hall"); });
  Restart();
  LoadAll();
  EXPECT_THAT(downloads, testing::Not(testing::Contains("hall")));
}

TEST_F(PackageDelivery, UnloadsWhatIsAskedAndSparesWhatIsKept) {
  LoadAll();
  const auto note = Manager::GetLoadedAssetBundle("hall")->Load<TextAsset>("note");
  // With the first flag false only hall goes: its dependencies stay, and the text taken from it
  // remains usable. With true, as for doors below, the dependency lamps goes too.
  Manager::UnloadAssetBundle("hall", false, true);
  EXPECT_THAT(Loaded(), ElementsAre("doors.v0", "lamps.v0", "garden.v0"));
  EXPECT_FALSE(note->IsUnloaded());
  Manager::UnloadAssetBundle("doors", true, true);
  EXPECT_THAT(Loaded(), ElementsAre("garden.v0"));

  LoadAll();
  Manager::AddBundleToKeepLoaded("lamps");
  const Answer<std::shared_ptr<TextAsset>> queued;
  // Asked for before the unloading and answered after it, so the request has to bring garden back
  // if it is gone by then.
  Manager::LoadAssetFromBundleAsync<TextAsset>("garden", "note", queued);
  Manager::UnloadAllAssetBundles();
  EXPECT_THAT(Loaded(), ElementsAre("lamps.v0"));
  WaitUntil([&] { return queued.HasArrived(); });
  EXPECT_NE(queued.await_resume(), nullptr) << "a queued request outlasts the unloading";

  // The coroutine form spares nothing, not even lamps, which was marked to be kept.
  const RoutineHandle unloading =
      Manager::instance()->StartRoutine(Manager::UnloadAllAssetBundlesCoroutine());
  WaitUntil([&] { return !unloading.IsRunning(); });
  EXPECT_THAT(Loaded(), IsEmpty());
}

TEST_F(PackageDelivery, AddressesNameThePlatformAndAreReused) {
  ContentAddresses addresses;
  const std::string first = addresses.GetUrl("ui.v0").value();
  const std::regex form(R"(/content/7A70/2\.0\.1/desktop/defaultQuality/ui\.v0\?st=[-\w]{22}&e=(\d+)$)");
  std::smatch parts;
  ASSERT_TRUE(std::regex_search(first, parts, form)) << first;
  // The e parameter is the expiry in Unix seconds, one hour from now.
  EXPECT_EQ(std::stoll(parts[1]), Time::UtcNow().UnixSeconds() + 3600);

  Manager::SetSimulatePlatform(true);
  Manager::SetSimulatedPlatform(PlatformCode::iOS);
  // GetUrl hands out the address it remembers even though the platform has changed, while
  // GetCdnUrl builds a new one.
  EXPECT_EQ(addresses.GetUrl("ui.v0"), first);
  EXPECT_THAT(addresses.GetCdnUrl("ui.v0"), HasSubstr("/ios/"));
  // Only the query's value is escaped. The semicolon in the path and the equals sign stay as they
  // are.
  EXPECT_EQ(ContentAddresses::GetEscapedUrl("http://a/b;c?d=e/f;g"), "http://a/b;c?d=e%2Ff%3Bg");

  Names completed;
  addresses.CacheCdnUrls({}, [&] { completed.push_back("none"); });
  addresses.CacheCdnUrls({"ui.v0", "hud.v0"},
                         [&] { completed.push_back(addresses.GetUrl("hud.v0").value()); });
  // The empty batch never calls back, so there is one entry. Hud's address is already stored when
  // its callback runs, and that happens before CacheCdnUrls returns.
  EXPECT_THAT(completed, ElementsAre(HasSubstr("/ios/defaultQuality/hud.v0?st=")));
}

}  // namespace
}  // namespace tarvo
