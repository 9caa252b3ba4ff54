#pragma once

#include "base/random_source.h"
#include "server/accounts/player.h"
#include "server/api/api_error.h"
#include "server/api/arguments.h"
#include "server/backend.h"
#include "server/http/http_server.h"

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

/// The answer of a change that was worked out ahead, and its text as it is kept, made ahead too.
struct DraftedAnswer {
  explicit DraftedAnswer(Json answer) : Answer(std::move(answer)), Text(Answer.Dump()) {}

  Json Answer;
  std::string Text;
};

/// One API request on its worker thread. An operation opens its transaction through it.
class Request {
 public:
  using Work = std::function<Json(Call&)>;
  /// A change that was worked out ahead, as the writer's turn runs it: it stores what was worked out and
  /// answers, or, when what that was worked out from has changed since, changes nothing and answers null.
  /// It may run more than once. Its answers live as long as it does.
  using Drafted = std::function<const DraftedAnswer*(Call&)>;
  /// Works a change out on the snapshot that is read before the writer's turn, so that the turn itself is
  /// short. Nothing when there is nothing to work out ahead.
  using Draft = std::function<Drafted(Call&)>;

  /// Both must outlive it.
  Request(Backend& server, const Json& body, const HttpRequest& http);

  /// Each checks the session and runs `work` in one transaction.
  Json Read(const Work& work) const;
  /// The answer is stored with the change, and a resend gets that answer without running `work` again. An id
  /// that was used for another operation or body is refused. With a `draft`, `work` runs only where what was
  /// drafted no longer holds.
  Json Change(const Work& work, const Draft& draft = {}) const;
  /// For a change that is harmless to repeat and whose answer is secret.
  Json ChangeUnrecorded(const Work& work) const;

  /// Refuses when the request has no usable id.
  const std::string& RequiredId() const;
  /// What tells this request from another under the same id: the operation and the body, but no password,
  /// since a fast digest of one could be reversed by guessing.
  std::string Digest() const;
  /// Takes one of the new accounts that the caller's address may make, or refuses.
  void TakeNewAccount() const;

  Backend& Server;
  const Arguments Args;
  const DateTime Now;
  /// Where the request came from, as `ClientAddress` gives it.
  const std::string Address;

 private:
  Json RunAsCaller(Sql& sql, const Work& work) const;
  /// The holder of the session, which takes one of the player's requests unless it was taken before.
  std::string Caller(Sql& sql, bool takesRequest) const;
  Json RunAs(Sql& sql, const std::string& callerId, const Work& work) const;
  Call CallAs(Sql& sql, const std::string& callerId) const;

  const HttpRequest& http;
  std::string ticketHash;
  // What the request has taken of the limits, once however often its transaction runs.
  mutable bool hasTakenRequest = false;
  mutable bool hasTakenNewAccount = false;
};

/// Where a request came from, as `AddressKey` gives it: the connection's address, or the one that a trusted
/// proxy names.
std::string ClientAddress(const HttpRequest& http, const std::string& trustedProxy);

/// The answer kept for one of a player's requests, with the digest of that request.
struct KeptAnswer {
  Json Answer;
  std::string Digest;

  /// An answer kept before digests were kept fits any request.
  bool Fits(const std::string& digest) const { return Digest.empty() || Digest == digest; }
};

std::optional<KeptAnswer> FindAnswer(Sql& sql, const std::string& playerId, const std::string& requestId);
/// The hour since 1970 in which that moment lies, by which a player's changes are counted.
int64_t ChangeHour(DateTime moment);
/// How long until the player may make another change under a bound of `perDay` (0 for none), counted by the
/// hour: zero when it may now.
TimeSpan UntilChangeAllowed(Sql& sql, const std::string& playerId, int perDay, DateTime now);
/// Keeps the answer to a change, and counts the change.
void KeepAnswer(Sql& sql, const std::string& playerId, const std::string& requestId, const KeptAnswer& kept,
                DateTime now);
/// With the text of the answer.
void KeepAnswer(Sql& sql, const std::string& playerId, const std::string& requestId, std::string_view answer,
                std::string_view digest, DateTime now);

}  // namespace tarvo
