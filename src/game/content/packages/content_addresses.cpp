/*
 * Works out where a content file is to be fetched from: nowhere in raw-asset mode, a local address
 * when a download is simulated, and otherwise a signed address on the content server that expires.
 * Signed addresses are kept by file name and given out again until they are renewed or forgotten.
 */
#include "game/content/packages/content_addresses.h"

#include "base/strings.h"
#include "core/progression/backend_api.h"
#include "game/content/packages/asset_bundle_manager_state.h"
#include "game/content/quality/quality_manager.h"
#include "game/shell/network/time_manager.h"
#include "services/backend_client.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

constexpr std::chrono::hours ADDRESS_LIFETIME{1};

std::string BASE_CDN_URL() {
  return LaunchSettings::Current().UrlOf("/content/");
}

/// It comes with the log-in, and is never logged or stored.
const std::string& CDN_SECURE_KEY() {
  return BackendClient::Current().ContentKey();
}

}  // namespace

std::string ContentAddresses::GetPlatformName(PlatformCode platform) {
  switch (platform) {
    case PlatformCode::MacEditor:
    case PlatformCode::MacPlayer:
      return "osx";
    case PlatformCode::WindowsPlayer:
    case PlatformCode::WindowsEditor:
      return "win";
    case PlatformCode::iOS:
      return "ios";
    case PlatformCode::Android:
      return "android";
    case PlatformCode::XboxOne:
      return "xbox";
    case PlatformCode::Desktop:
      return "desktop";
  }
  return "";
}

// Escapes the query alone, so the slashes of the path survive: `a/b?k=1;2/3` becomes
// `a/b?k=1%3B2%2F3`.
std::string ContentAddresses::GetEscapedUrl(const std::string& url) {
  const std::string path = WithoutQuery(url);
  return path + ReplaceAll(ReplaceAll(url.substr(path.size()), ";", "%3B"), "/", "%2F");
}

std::optional<std::string> ContentAddresses::GetUrl(const std::string& fileName) {
  if (ContentSwitches::UseRawAssets()) {
    LogVerbose("Failed to get url for - " + fileName);
    return std::nullopt;
  }
  if (ContentSwitches::SimulateLocalDownload()) {
    return ContentSwitches::LocalDownloadUrl() + QualityManager::ActiveTierName() + "/" + fileName;
  }
  const auto known = cdnPaths.find(fileName);
  return known == cdnPaths.end() ? GetCdnUrl(fileName) : known->second;
}

const std::string& ContentAddresses::GetCdnUrl(const std::string& fileName) {
  const LaunchSettings& settings = LaunchSettings::Current();
  const std::string path =
      fmt::format("{}/{}/{}/{}/{}", settings.TitleId, tarvocore::CONTENT_VERSION,
                  GetPlatformName(ContentSwitches::Platform()), QualityManager::ActiveTierName(), fileName);
  // Counted from the server's time, as the device's clock may be wrong: 1700000000 gives
  // 1700003600. The token is made from this path and expiry, so the address must carry the same
  // two.
  const std::int64_t expiry = (TimeManager::instance()->ServerUtcNow() + ADDRESS_LIFETIME).UnixSeconds();
  const std::string token = tarvocore::ContentToken(CDN_SECURE_KEY(), path, expiry);
  return cdnPaths[fileName] = fmt::format("{}{}?st={}&e={}", BASE_CDN_URL(), path, token, expiry);
}

void ContentAddresses::CacheCdnUrls(const std::vector<std::string>& fileNames,
                                    const std::function<void()>& onComplete) {
  // Goes past `GetUrl`, which would return a stored address instead of renewing it.
  for (const std::string& fileName : fileNames) {
    GetCdnUrl(fileName);
  }
  // Not called for an empty list, so a caller must not wait for it then.
  if (!fileNames.empty() && onComplete) onComplete();
}

}  // namespace tarvo
