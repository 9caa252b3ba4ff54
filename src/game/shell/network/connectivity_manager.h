#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

class DisconnectionPopup;

/// Watches whether the server can be reached, by fetching its two probe pages on a timer and on request, and
/// shows the disconnection popup while it cannot. It lives in the boot scene.
class ConnectivityManager : public Singleton<ConnectivityManager> {
 public:
  /// These two are raised when the state changes, and after every retry from the popup.
  Event<> CallbackOnConnection;
  Event<> CallbackOnConnectionLost;
  /// After every probe, whatever it found.
  Event<> CallbackOnInternetCheckFinished;

  /// Probing on the timer, which rests while the connection is lost.
  bool ContinousDelayedCheck = true;
  /// A match is being played, through which the timer rests too. The battle's director (`BattleManager`)
  /// fills it in.
  static inline bool (*IsPlayingMatch)() = nullptr;

  void Describe(Fields& fields) override;

  /// What the last probe found; true before the first.
  bool IsConnected() const { return isConnected; }
  bool IsShowingPopup() const { return disconnectionPopup != nullptr; }

  void CheckIsInternetAvailable() { StartRoutine(Probe()); }
  /// Waits for one probe, which runs to its end even if the waiting routine is stopped.
  Routine IsInternetAvailableCoroutine();

 private:
  void Start() override { requestTimer = requestDelay; }
  void Update() override;

  Routine Probe();
  static Routine ProbePage(std::string_view path, bool& passed);
  Routine AnnounceConnection();
  Routine AnnounceLoss();
  void ShowPopup();
  void Retry();

  float requestDelay = 10;
  float requestTimer = 0;
  bool isConnected = true;
  bool forceRequest = false;
  bool CurrentlyChecking = false;
  Handle<DisconnectionPopup> disconnectionPopup;
};

}  // namespace tarvo
