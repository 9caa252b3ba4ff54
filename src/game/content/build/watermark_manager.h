#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

/// The identity of this build, read once when it starts. Each value is empty until then, and when the build
/// does not carry it.
class WatermarkManager : public LazySingleton<WatermarkManager> {
 public:
  /// The change-list number, by which the title data bans builds and picks servers.
  const std::string& CL() const { return cl; }
  const std::string& Stream() const { return stream; }
  /// Who this copy was made for: the file assets/vendorid.txt beside the content, and what the resource
  /// "VendorDestinations" says of that identifier.
  const std::string& VendorIdentifier() const { return vendorIdentifier; }
  const std::string& Destination() const { return destination; }

  /// Lines such as "cl = 12;" and "stream = main;".
  void ParseBuildInfo(std::string_view buildInfo);
  void ParseExternalInfo(const std::string& vendorId);

 private:
  void Start() override;
  void InitializeExternalWatermark();

  std::string cl;
  std::string stream;
  std::string vendorIdentifier;
  std::string destination;
};

}  // namespace tarvo
