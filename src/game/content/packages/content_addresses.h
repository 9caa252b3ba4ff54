#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/content/packages/content_switches.h"

namespace tarvo {

/// Makes and remembers the signed addresses of the files of this device's platform and quality tier.
/// `AssetBundleManager` owns one.
class ContentAddresses {
 public:
  /// The platform's folder on the server; empty when it has none.
  static std::string GetPlatformName(PlatformCode platform);
  /// Percent-encodes the ";" and "/" of the query.
  static std::string GetEscapedUrl(const std::string& url);
  /// What may be logged of an address.
  static std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

  /// The remembered address, whatever its age, or a new one. Nothing in raw-asset mode.
  std::optional<std::string> GetUrl(const std::string& fileName);
  /// A new address, good for an hour.
  const std::string& GetCdnUrl(const std::string& fileName);
  /// New addresses for all of them; `onComplete` runs inside the call, after the last, and never for none.
  void CacheCdnUrls(const std::vector<std::string>& fileNames, const std::function<void()>& onComplete = {});
  /// For an address that has failed: it may have expired.
  void Forget(const std::string& fileName) { cdnPaths.erase(fileName); }

 private:
  std::map<std::string, std::string> cdnPaths;
};

}  // namespace tarvo
