/*
 * Gathers what the system tells of the machine, keeps random identifiers in the profile and hands
 * addresses to the desktop. The facts are read once, when `DeviceState` is first needed for
 * whatever purpose, and served from there, while the local address and the memory in use are read
 * anew at each call. Identifiers go through `KeptSecret`, which makes a new one only when its file
 * gives nothing.
 */
#include "engine/os/device.h"

#include <SDL2/SDL.h>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "base/encoding.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/render/graphics.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr std::size_t SECRET_BYTES = 16;
/// What the window's library runs to open an address.
constexpr const char* URL_OPENER = "xdg-open";

bool HasUrlOpener() {
  const char* path = std::getenv("PATH");
  // Takes one folder a round: "/usr/bin:/bin" gives "/usr/bin" and leaves "/bin", which has no
  // colon, so its end is its own size and nothing remains. Empty entries are skipped, and without
  // a PATH the answer is no.
  for (std::string_view rest = path ? path : ""; !rest.empty();) {
    const std::size_t end = std::min(rest.find(':'), rest.size());
    const std::string folder(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (!folder.empty() && access((std::filesystem::path(folder) / URL_OPENER).c_str(), X_OK) == 0)
      return true;
  }
  return false;
}
constexpr std::string_view IDENTIFIER_FILE = "device_id";

/// What follows the colon on the first line of `file` that starts with `label`.
std::string LabelledValue(const char* file, std::string_view label) {
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(label)) return std::string(Trim(line.substr(line.find(':') + 1)));
  }
  return {};
}

DeviceFacts ReadFacts() {
  utsname system{};
  uname(&system);
  DeviceFacts facts;
  facts.Model = fmt::format("PC ({})", system.machine);
  facts.Name = system.nodename;
  // Cuts the release at its first hyphen: "6.1.0-18-amd64" becomes "6.1.0".
  facts.OperatingSystem = fmt::format("{} {}", system.sysname, Split(system.release, '-').front());
  facts.Processor = LabelledValue("/proc/cpuinfo", "model name");
  facts.MemoryMegabytes = SDL_GetSystemRAM();
  facts.GraphicsDeviceName = Graphics::DeviceName();
  if (Graphics::IsAttached()) facts.GraphicsInterface = "OpenGL ES 3.0";
  return facts;
}

struct DeviceState {
  DeviceFacts Facts = ReadFacts();
  std::string Identifier;
  Event<const std::string&> onUrlOpened;
};

}  // namespace

DeviceFacts& Device::Facts() {
  return Engine::Service<DeviceState>().Facts;
}

const std::string& Device::UniqueIdentifier() {
  std::string& identifier = Engine::Service<DeviceState>().Identifier;
  // Kept in memory as well, so the identifier holds for the whole run even if the profile cannot
  // be written.
  if (identifier.empty()) identifier = KeptSecret(IDENTIFIER_FILE);
  return identifier;
}

std::string Device::KeptSecret(std::string_view fileName) {
  const auto file = DataFolder() / fileName;
  // A file that holds only blanks counts as absent.
  std::string secret(Trim(ReadFile(file).value_or("")));
  if (!secret.empty()) return secret;
  secret = ToHex(SecureRandomBytes(SECRET_BYTES));
  // A failed write costs only permanence: the caller still gets a secret, but a later call that
  // finds no file makes another.
  try {
    WriteFileAtomically(file, secret, {.Private = true});
  } catch (const std::system_error& error) {
    Log::Warning("Cannot keep {} in the profile: {}", fileName, error.what());
  }
  return secret;
}

const std::filesystem::path& Device::DataFolder() {
  const auto& profile = Engine::Options().ProfileFolder;
  return profile.empty() ? Engine::Service<TemporaryDirectory>().Path() : profile;
}

std::string Device::LocalAddress() {
  char text[INET_ADDRSTRLEN] = "127.0.0.1";
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return text;
  for (const ifaddrs* each = interfaces; each; each = each->ifa_next) {
    // An interface may have no address at all, so that is tested before the family is read.
    if (!each->ifa_addr || each->ifa_addr->sa_family != AF_INET || (each->ifa_flags & IFF_LOOPBACK)) continue;
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(each->ifa_addr)->sin_addr, text, sizeof text);
    break;
  }
  freeifaddrs(interfaces);
  return text;
}

std::int64_t Device::UsedMemoryBytes() {
  std::int64_t mappedPages = 0;
  std::int64_t residentPages = 0;
  // The second number counts the pages in memory: 25000 of them at 4096 bytes make 102400000. The
  // first is read only to get past it, and an unreadable file gives 0.
  std::ifstream("/proc/self/statm") >> mappedPages >> residentPages;
  return residentPages * sysconf(_SC_PAGESIZE);
}

bool Device::OpenUrl(const std::string& url) {
  // Addresses come from the server too, and the desktop would as readily open a local file or program.
  const std::string lower = ToLower(url);
  if (!lower.starts_with("http://") && !lower.starts_with("https://") && !lower.starts_with("mailto:")) {
    Log::Warning("Not opening '{}': it is not a web or mail address", url);
    return false;
  }
  OnUrlOpened().Raise(url);
  if (Engine::Options().Graphics != GraphicsMode::Window) return false;
  // The window's library hands the address on without waiting, so it would answer yes on a machine where
  // nothing can take it.
  if (!HasUrlOpener()) {
    Log::Info("Not opening '{}': this machine has no program that opens addresses", url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("Cannot open '{}': {}", url, SDL_GetError());
  return false;
}

Event<const std::string&>& Device::OnUrlOpened() {
  return Engine::Service<DeviceState>().onUrlOpened;
}

}  // namespace tarvo
