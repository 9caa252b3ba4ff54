/*
 * Reads who this build was made for and which build it is, once, when the component starts. The
 * vendor file gives an identifier, which is then looked up in a resource for its destination; the
 * stream and change list come from the build info. A source that is missing is logged and leaves
 * its values as they were. The component then switches itself off.
 */
#include "game/content/build/watermark_manager.h"

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"

namespace tarvo {
namespace {

const RegisterComponent<WatermarkManager> REGISTRATION("WatermarkManager");

constexpr std::string_view VENDOR_FILE = "assets/vendorid.txt";

/// What follows the key on each line that holds it, in any case.
std::vector<std::string> TextsAfter(std::string_view key, std::string_view text) {
  std::vector<std::string> rests;
  for (const std::string& line : Split(text, '\n')) {
    // Lower case serves only to find the key; the rest is cut from the line as written and keeps
    // its case.
    const std::size_t start = ToLower(line).find(ToLower(key));
    if (start != std::string::npos) rests.push_back(line.substr(start + key.size()));
  }
  return rests;
}

/// A value runs to the last semicolon of its line.
void ReadEntry(std::string_view buildInfo, std::string_view key, std::string& value) {
  for (const std::string& rest : TextsAfter(key, buildInfo)) {
    // For the key "cl =", the line "cl = 12;" leaves " 12;", whose semicolon is at 3, and the
    // value becomes "12". A line without a semicolon is passed over for the next. One with nothing
    // before it ends the search and leaves the value alone.
    const std::size_t end = rest.rfind(';');
    if (end == std::string::npos) continue;
    if (end > 0) value = Trim(rest.substr(0, end));
    return;
  }
}

}  // namespace

void WatermarkManager::Start() {
  InitializeExternalWatermark();
  if (const auto buildInfo = Resources::Load<TextAsset>("Build/buildinfo")) {
    ParseBuildInfo(buildInfo->Text);
  } else {
    Log::Info("Build info unavailable");
  }
  SetEnabled(false);
}

void WatermarkManager::ParseBuildInfo(std::string_view buildInfo) {
  ReadEntry(buildInfo, "stream =", stream);
  ReadEntry(buildInfo, "cl =", cl);
}

void WatermarkManager::InitializeExternalWatermark() {
  const auto text = ReadFile(Engine::Options().ContentFolder / VENDOR_FILE);
  if (!text) return Log::Info("Vendor Info unavailable. There is no {}", VENDOR_FILE);
  vendorIdentifier = Trim(*text);
  ParseExternalInfo(vendorIdentifier);
}

void WatermarkManager::ParseExternalInfo(const std::string& vendorId) {
  if (vendorId.empty()) return;
  const auto vendors = Resources::Load<TextAsset>("VendorDestinations");
  if (!vendors) return Log::Warning("There is no resource VendorDestinations");

  // Tabs become spaces so that either may follow the identifier. The space added to the key keeps
  // "12" from matching a line that starts with "123". The first match wins.
  const auto matches = TextsAfter(vendorId + ' ', ReplaceAll(vendors->Text, "\t", " "));
  destination = matches.empty() ? "" : Trim(matches.front());
  if (destination.empty()) return Log::Warning("Unable to find Vendor Destination for ID = {}", vendorId);
  Log::Info("Setting destination to: {} for vendor {}", destination, vendorId);
}

}  // namespace tarvo
