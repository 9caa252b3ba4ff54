#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/event.h"
#include "engine/scene/maths.h"

namespace tarvo {

enum class Platform { Desktop, Android, iOS };
enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

/// What is known of the device. Where a desktop has no such thing, the value stays as it is set.
struct DeviceFacts {
  tarvo::Platform Platform = Platform::Desktop;
  DeviceType Type = DeviceType::Desktop;
  std::string Model;
  std::string Name;
  std::string OperatingSystem;
  std::string Processor;
  int MemoryMegabytes = 0;
  std::string GraphicsDeviceName;  ///< Empty without graphics, as is the next.
  std::string GraphicsInterface;
  int GraphicsMemoryMegabytes = 0;

  /// While it is `NotReachable`, web requests fail.
  NetworkReachability Reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  BatteryStatus Battery = BatteryStatus::Unknown;
  float BatteryLevel = -1;  ///< 0 to 1, or -1 when unknown.
  bool HasAccelerometer = false;
  Vec3 Acceleration{0};  ///< In g.
  bool GyroscopeEnabled = false;
};

/// The machine that the game runs on. Main thread only.
class Device {
 public:
  /// Read from the system on first use. Tests and developer tools may change them.
  static DeviceFacts& Facts();

  /// 32 hexadecimal digits, made on first use and kept in the profile, apart from the stored settings:
  /// each profile is a device of its own.
  static const std::string& UniqueIdentifier();
  /// 32 random hexadecimal digits, made on first use and kept in a private file of the profile.
  static std::string KeptSecret(std::string_view fileName);
  /// The profile's folder, or a temporary one when the engine has no profile.
  static const std::filesystem::path& DataFolder();
  /// The first IPv4 address that is not the loopback's, else "127.0.0.1".
  static std::string LocalAddress();
  /// The memory that the process holds now.
  static std::int64_t UsedMemoryBytes();

  /// Shows an http, https or mailto address in the system's browser or mail program; anything else is
  /// refused. Answers whether it was handed to such a program: without a window, or on a machine with none,
  /// only the event is raised.
  static bool OpenUrl(const std::string& url);
  static Event<const std::string&>& OnUrlOpened();
};

}  // namespace tarvo
