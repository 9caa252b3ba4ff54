#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tarvo {

/// Stands in for a platform's games account with an identity that is kept in the profile. Copying the file
/// `IDENTITY_FILE` to another profile is the same person on another device. Only a private or development
/// server accepts it. One for each engine, on the main thread; callbacks come on a later frame.
class GamesSignIn {
 public:
  static constexpr std::string_view IDENTITY_FILE = "games_identity";
  using Callback = std::function<void(bool success)>;

  static GamesSignIn& Current();

  /// While it is false, as on a device without the service, signing in fails.
  bool IsAvailable = true;

  void Authenticate(Callback callback);
  void SignOut() { secret.clear(); }
  bool IsAuthenticated() const { return !secret.empty(); }

  /// Both are empty while signed out. The code is a secret.
  std::string UserId() const;
  std::string GetServerAuthCode() const;

  /// Goes to the `EventFile`. It fails while signed out, and for an empty id.
  void ReportScore(std::int64_t score, const std::string& leaderboardId, Callback callback) const;

 private:
  std::string secret;
};

}  // namespace tarvo
