#pragma once

#include <string>

namespace tarvo {

/// Where the game finds its services and how it names itself to them. The main function, or a test, fills
/// it in before the boot scene loads. One for each engine.
struct LaunchSettings {
  LaunchSettings();
  static LaunchSettings& Current();

  /// Such as "http://127.0.0.1:7480": the backend, the chat, the content and the pages.
  std::string ServerUrl;
  std::string TitleId;
  std::string ChatAppId;
  /// The app's package identifier. Its last part names the kind of build, which has leaderboards of its own.
  std::string AppId = "tarvo.game.retail";
  /// The attribution service's keys. The local event file needs neither.
  std::string AttributionDeveloperKey;
  std::string PushProjectKey;
  /// The server is the game's own child, on loopback: nobody else can be met there.
  bool IsPrivateServer = false;
  /// Keeps the log on after start-up.
  bool Verbose = false;

  // Development and test tools.
  /// Where the test runner looks for its list and writes its results; empty is the profile's folder.
  std::string TestFolder;
  /// A test account for test builds; nothing signs in with it by itself.
  std::string TestAccountEmail;
  std::string TestAccountPassword;
  /// Opens the developer screen, or the animation test bed, once the game reaches its home screen. Only a
  /// private server honours either.
  bool OpenDevScreen = false;
  bool OpenAnimTestBed = false;
  /// Frame time and memory in a corner of the window.
  bool ShowDiagnostics = false;

  /// The address of a path on the server, such as "/terms".
  std::string UrlOf(std::string_view path) const;
};

}  // namespace tarvo
