/*
 * Loads and unloads sound banks and keeps a record of them in `loadedBanks`. Master banks come
 * from the built-in resources, the others from packages, or from the mixer's built-in banks when
 * the package isn't valid. Package loads end in callbacks, and `numBundlesLoading` counts those
 * still to come, which is what `LoadMusic` waits on. A bank is recorded once for each time it is
 * loaded, so its name may stand in the list more than once.
 */
#include <algorithm>
#include <filesystem>

#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"

namespace tarvo {
namespace {

constexpr const char* MASTER_STRINGS_BANK = "Master Bank.strings";

// A bank is named by its file without folder or extension: "sounds/UI.bytes" gives "UI". Other
// kinds of file are passed over.
std::vector<std::string> BankNamesIn(const std::string& bundleName) {
  std::vector<std::string> names;
  for (const std::filesystem::path path : AssetBundleManager::GetAllAssetPathsFromAssetBundle(bundleName)) {
    if (path.extension() == ".bytes") names.push_back(path.stem());
  }
  return names;
}

}  // namespace

void AudioManager::LoadDefaultBanks() {
  LoadBank(MASTER_STRINGS_BANK, DEFAULT_BANKS_BUNDLE);
  LoadBank(MASTER_BANK, DEFAULT_BANKS_BUNDLE);
  // Master banks load without a callback, so those calls are over by now. Handing each switch its
  // own state brings the mixer's muting into line with it.
  ToggleSFX(IsSFXOn());
  ToggleMusic(IsMusicOn());
}

void AudioManager::OnDisable() {
  UnloadBank(MASTER_STRINGS_BANK);
  UnloadBank(MASTER_BANK);
}

bool AudioManager::LoadBank(const std::string& bankName, const std::string& bundleName,
                            bool /*preloadSamples*/) {
  if (bankName.empty()) {
    Log::Warning("Attempting to load bank with empty name\n");
    return false;
  }
  // Tests for the text within the name, so that "Master Bank.strings" comes this way too. The
  // package name plays no part here.
  if (ContainsText(bankName, MASTER_BANK)) {
    if (const auto asset = Resources::Load<BytesAsset>(bankName)) LoadBankFrom(bankName, *asset);
    return true;
  }
  if (!AssetBundleManager::UseRawAssets() && !AssetBundleManager::IsAssetBundleValid(bundleName)) {
    return LoadBuiltInBank(bankName);
  }
  // Raised before the request, so the count stays right even if the callback runs at once.
  ++numBundlesLoading;
  const auto onLoaded = [this, bankName](const std::shared_ptr<BytesAsset>& asset) {
    // Lowered even when no asset came, or `AnyBanksLoading` would stay true and `LoadMusic` would
    // wait for ever.
    --numBundlesLoading;
    if (asset) LoadBankFrom(bankName, *asset);
  };
  AssetBundleManager::LoadAssetFromBundleAsync<BytesAsset>(bundleName, bankName, WhileAlive(this, onLoaded));
  return true;
}

bool AudioManager::LoadBuiltInBank(const std::string& bankName) {
  try {
    Audio::GetMixer().LoadBuiltInBank(bankName);
  } catch (const AssetError& error) {
    Log::Warning("Tarvo.AudioManager.LoadBank. {}", error.what());
    // A bank that failed is not recorded, and the false keeps `LoadCharacterBank` from listing it
    // for unloading.
    return false;
  }
  loadedBanks.push_back(bankName);
  return true;
}

void AudioManager::LoadBankFrom(const std::string& bankName, const BytesAsset& asset) {
  Audio::GetMixer().LoadBank(bankName, asset.Bytes);
  loadedBanks.push_back(bankName);
}

void AudioManager::LoadBanksInBundle(const std::string& bundleName) {
  if (bundleName.empty()) return;
  if (AssetBundleManager::UseRawAssets()) {
    // Raw assets count one load for each bank, whereas a package below counts as a single load.
    for (const std::string& bankName : BankNamesIn(bundleName)) {
      LoadBank(bankName, bundleName);
    }
    return;
  }
  ++numBundlesLoading;
  const auto onLoaded = [this](const std::shared_ptr<Package>& bundle) {
    --numBundlesLoading;
    LoadBanksInBundle(bundle);
  };
  AssetBundleManager::LoadOrDownloadAssetBundleAsync(bundleName, WhileAlive(this, onLoaded));
}

void AudioManager::LoadBanksInBundle(const std::shared_ptr<Package>& bundle) {
  if (!bundle) return;
  for (const auto& asset : AssetBundleManager::LoadAllAssetsFromBundle<BytesAsset>(*bundle)) {
    LoadBankFrom(asset->Name(), *asset);
  }
}

void AudioManager::UnloadBank(const std::string& bankName) {
  Audio::GetMixer().UnloadBank(bankName);
  // Takes out one entry only: after two loads of "UI", one unload leaves the other on record.
  const auto record = std::ranges::find(loadedBanks, bankName);
  if (record != loadedBanks.end()) loadedBanks.erase(record);
}

void AudioManager::UnloadBanksInBundle(const std::string& bundleName) {
  // `FadeOutCurrentMusic` may still be waiting on this package; without its entry it won't unload
  // the banks a second time.
  fadingBundles.erase(bundleName);
  if (bundleName == currentMusicBundleLoaded) {
    // Or the next match in the same arena would be silent.
    currentMusicBundleLoaded.clear();
    currentMusicPlaying.clear();
  }
  for (const std::string& bankName : BankNamesIn(bundleName)) {
    UnloadBank(bankName);
  }
}

void AudioManager::UnloadAllBanks() {
  fadingBundles.clear();
  // Goes through the entries and not the distinct names, so a bank loaded twice is also unloaded
  // twice.
  for (const std::string& bankName : std::exchange(loadedBanks, {})) {
    if (!bankName.starts_with(MASTER_BANK)) Audio::GetMixer().UnloadBank(bankName);
  }
}

void AudioManager::LoadCharacterBank(const std::string& bankName, const std::string& bundleName) {
  if (LoadBank(bankName, bundleName)) loadedCharBanks.push_back(bankName);
}

void AudioManager::UnloadCharacterBanks() {
  for (const std::string& bankName : std::exchange(loadedCharBanks, {})) {
    UnloadBank(bankName);
  }
}

bool AudioManager::IsBankLoaded(const std::string& bankName) const {
  // A bank still on its way has no entry yet and reads as not loaded.
  return std::ranges::count(loadedBanks, bankName) > 0 && Audio::GetMixer().IsBankLoaded(bankName);
}

bool AudioManager::AreBanksLoaded(const std::vector<std::string>& bankNames) const {
  // An empty list of names gives true.
  return std::ranges::all_of(bankNames, [this](const std::string& name) { return IsBankLoaded(name); });
}

}  // namespace tarvo
