/*
 * Signs the player in with a secret kept on the device, from which both the user id and the server
 * code are derived. Holding the secret is what being signed in means, so `Authenticate` must come
 * before the other calls give anything.
 */
#include "services/games_sign_in.h"

#include "base/encoding.h"
#include "engine/os/device.h"
#include "engine/scene/engine.h"
#include "engine/scene/mailbox.h"
#include "services/event_file.h"

namespace tarvo {
namespace {

constexpr std::size_t USER_ID_DIGITS = 20;

// Posts even an outcome that is known already, so the callback never runs inside the caller's own
// call.
void AnswerLater(GamesSignIn::Callback callback, bool success) {
  if (callback) Engine::GetMailbox()->Post([callback = std::move(callback), success] { callback(success); });
}

}  // namespace

GamesSignIn& GamesSignIn::Current() {
  return Engine::Service<GamesSignIn>();
}

void GamesSignIn::Authenticate(Callback callback) {
  // An unavailable service also ends an earlier sign-in, because the secret is emptied.
  secret = IsAvailable ? Device::KeptSecret(IDENTITY_FILE) : "";
  AnswerLater(std::move(callback), IsAuthenticated());
}

// The same secret gives the same id: "g" and the first 20 hex digits of its hash, 21 characters
// that do not reveal it.
std::string GamesSignIn::UserId() const {
  return IsAuthenticated() ? "g" + ToHex(Sha256(secret)).substr(0, USER_ID_DIGITS) : "";
}

std::string GamesSignIn::GetServerAuthCode() const {
  return IsAuthenticated() ? UserId() + ":" + secret : "";
}

void GamesSignIn::ReportScore(std::int64_t score, const std::string& leaderboardId, Callback callback) const {
  const bool isAccepted = IsAuthenticated() && !leaderboardId.empty();
  if (isAccepted) EventFile::Append("games", "score", leaderboardId, {{"Score", std::to_string(score)}});
  AnswerLater(std::move(callback), isAccepted);
}

}  // namespace tarvo
