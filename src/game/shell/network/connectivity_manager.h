#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

/// Finds out whether the server can be reached, by fetching its two probe pages. It lives in the boot scene.
class ConnectivityManager : public Singleton<ConnectivityManager> {
 public:
  Event<> CallbackOnConnection;
  Event<> CallbackOnConnectionLost;
  /// After every probe, whatever it found.
  Event<> CallbackOnInternetCheckFinished;

  /// What the last probe found; true before the first.
  bool IsConnected() const { return isConnected; }

  void CheckIsInternetAvailable() { StartRoutine(IsInternetAvailableCoroutine()); }
  /// Runs one probe to its end.
  Routine IsInternetAvailableCoroutine();

 private:
  static Routine ProbePage(std::string_view path, bool& passed);

  bool isConnected = true;
};

}  // namespace tarvo
