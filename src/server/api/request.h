#pragma once

#include "base/random_source.h"
#include "server/accounts/player.h"
#include "server/api/api_error.h"
#include "server/api/arguments.h"
#include "server/backend.h"

namespace tarvo {

/// What a logged-in player's operation or cloud function works with, for the length of one transaction.
struct Call {
  const Backend& Server;
  const TitleData& Title;
  Sql& Db;
  Arguments Args;
  DateTime Now;
  RandomSource& Random;
  Player Caller;

  /// The player of that id. Refuses when there is none.
  Player Find(const std::string& playerId) const;
};

/// One API request on its worker thread. An operation opens its transaction through it.
class Request {
 public:
  using Work = std::function<Json(Call&)>;

  Request(Backend& server, const Json& body, std::string ticket, std::string requestId);

  /// Each checks the session and runs `work` in one transaction.
  Json Read(const Work& work) const;
  /// The answer is stored with the change, and a resend gets that answer without running `work` again.
  Json Change(const Work& work) const;
  /// For a change that is harmless to repeat and whose answer is secret.
  Json ChangeUnrecorded(const Work& work) const;

  /// Refuses when the request has no usable id.
  const std::string& RequiredId() const;

  Backend& Server;
  const Arguments Args;
  const DateTime Now;

 private:
  Json RunAsCaller(Sql& sql, const Work& work) const;

  std::string ticket;
  std::string requestId;
};

/// The answer kept for one of a player's requests.
std::optional<Json> FindAnswer(Sql& sql, const std::string& playerId, const std::string& requestId);
void KeepAnswer(Sql& sql, const std::string& playerId, const std::string& requestId, const Json& answer,
                DateTime now);

}  // namespace tarvo
