/*
 * Carries an API request from its HTTP headers to its answer. The session ticket's hash leads to
 * the player, the player to a `Call`, and the operation's work runs on that `Call` inside a
 * storage transaction. Changes also leave their answer and an hourly count in the database, in the
 * transaction of the change itself, so that a resend can be answered and the day's bound checked.
 * Transactions may run more than once, so whatever a pass leaves outside the database is either
 * reset or guarded by a flag.
 */
#include "server/api/request.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/strings.h"
#include "server/accounts/accounts.h"
#include "server/accounts/secrets.h"
#include "server/accounts/tickets.h"

namespace tarvo {
namespace {

using enum BackendErrorCode;

constexpr std::string_view TICKET_PREFIX = "Bearer ";
constexpr std::string_view PASSWORD_MEMBER = "Password";
// Half of a SHA-256 digest is far more than enough to tell one player's requests apart.
constexpr std::size_t DIGEST_BYTES = 16;
constexpr int64_t SECONDS_PER_HOUR = 60 * 60;

struct CallerAndAnswer {
  std::string CallerId;
  std::optional<KeptAnswer> Earlier;
};

/// The holder of a session ticket and the answer kept for its request, if any, in one look-up: the writer's
/// turn is the server's one queue.
std::optional<CallerAndAnswer> FindCallerAndAnswer(Sql& sql, std::string_view ticketHash,
                                                   const std::string& requestId, DateTime now) {
  // The left join keeps the ticket's row when no answer exists. No row therefore means no valid
  // session, while the second column tells whether there is an earlier answer.
  const auto row = sql.Row(
      R"(SELECT tickets.account_id, answers.account_id IS NOT NULL, answers.answer, answers.digest
         FROM tickets LEFT JOIN answers
           ON answers.account_id = tickets.account_id AND answers.request_id = ?
         WHERE tickets.ticket_hash = ? AND tickets.purpose = ? AND tickets.expires > ?)",
      {requestId, ticketHash, static_cast<int>(TicketPurpose::Session), now.UnixSeconds()});
  if (!row) return std::nullopt;
  CallerAndAnswer found{row->Text(0), std::nullopt};
  if (row->Int(1) != 0) found.Earlier = KeptAnswer{Json::Parse(row->Text(2)), row->Text(3)};
  return found;
}

}  // namespace

Player Call::Find(const std::string& playerId) const {
  RefuseUnless(Accounts(Db).ById(playerId).has_value(), AccountNotFound, "There is no such player");
  return {Db, playerId, Now};
}

// `Now` is read once, so every check in the request, across its transactions, judges expiry and
// bounds by the same moment. Only the ticket's hash is kept, which is what the tickets table is
// searched by.
Request::Request(Backend& server, const Json& body, const HttpRequest& http)
    : Server(server),
      Args(body),
      Now(server.Now()),
      Address(ClientAddress(http, server.Settings.TrustedProxy)),
      http(http),
      ticketHash(HashSecret(http.Authorization.starts_with(TICKET_PREFIX)
                                ? std::string_view(http.Authorization).substr(TICKET_PREFIX.size())
                                : "")) {}

Json Request::Read(const Work& work) const {
  Json answer;
  Server.Storage.Read([&](Sql& sql) { answer = RunAsCaller(sql, work); });
  return answer;
}

// Runs in two steps. A snapshot read finds the caller, charges the request rate, checks the day's
// bound and may prepare a draft. The write then looks up the session and any earlier answer again,
// since both may have changed in between, and replays, stores the draft or runs `work`.
Json Request::Change(const Work& work, const Draft& draft) const {
  const std::string& requestId = RequiredId();
  const std::string digest = Digest();  // Outside the transaction, which holds up other writers.
  // The day's count of changes needs no exact moment, so it is taken from a snapshot before the writer's
  // turn: a player can pass the bound by no more than the requests that it has in flight, which are bounded.
  // A resend is still answered, even one that overtook the request that it repeats.
  TimeSpan untilAllowed{};
  Drafted drafted;
  Server.Storage.ReadBeforeWrite([&](Sql& sql) {
    const std::string callerId = Caller(sql, /*takesRequest=*/true);
    untilAllowed = UntilChangeAllowed(sql, callerId, Server.Settings.Limits.ChangesPerPlayerDay, Now);
    const bool isOverToday = untilAllowed > TimeSpan::zero();
    // A draft would be wasted on a change that is over the bound or already answered.
    if (draft && !isOverToday && !FindAnswer(sql, callerId, requestId)) {
      Call call = CallAs(sql, callerId);
      drafted = draft(call);
    }
  });
  Json answer;
  // Copied only once the writer's turn is over.
  const DraftedAnswer* draftedAnswer = nullptr;
  Server.Storage.Write([&](Sql& sql) {
    // An earlier pass of this write may have set it; left over, it would win over the answer of
    // this pass.
    draftedAnswer = nullptr;
    auto found = FindCallerAndAnswer(sql, ticketHash, requestId, Now);
    RefuseUnless(found.has_value(), NotAuthenticated, "The session is unknown or has expired");
    answer = RunAs(sql, found->CallerId, [&](Call& call) {
      if (auto& earlier = found->Earlier) {
        // This comes before the day's bound, so a player who has used up the day still gets the
        // answer to a resend.
        RefuseUnless(earlier->Fits(digest), InvalidParams,
                     "X-Request-Id was used for another request: a new request needs a new id");
        return std::move(earlier->Answer);
      }
      RefuseUnlessWithin(untilAllowed <= TimeSpan::zero(), "Too many changes today: try again tomorrow",
                         untilAllowed);
      // Null from `drafted` means that its basis has changed and nothing was stored, so control
      // falls through to `work`.
      if (drafted && (draftedAnswer = drafted(call))) {
        KeepAnswer(call.Db, call.Caller.Id(), requestId, draftedAnswer->Text, digest, Now);
        // A placeholder: the return after the transaction picks the drafted answer instead.
        return Json();
      }
      Json answer = work(call);
      // In the same transaction as the change, so both are stored or neither is.
      KeepAnswer(call.Db, call.Caller.Id(), requestId, {answer, digest}, Now);
      return answer;
    });
  });
  return draftedAnswer ? draftedAnswer->Answer : answer;
}

// Needs no request id and does not count towards the day's changes, but still takes one of the
// player's requests.
Json Request::ChangeUnrecorded(const Work& work) const {
  Json answer;
  Server.Storage.Write([&](Sql& sql) { answer = RunAsCaller(sql, work); });
  return answer;
}

const std::string& Request::RequiredId() const {
  constexpr std::size_t MIN_LENGTH = 8;
  constexpr std::size_t MAX_LENGTH = 64;
  const std::string& requestId = http.RequestId;
  // The parameter is unsigned because `std::isalnum` is undefined for negative values.
  const auto isAllowed = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; };
  RefuseUnless(requestId.size() >= MIN_LENGTH && requestId.size() <= MAX_LENGTH &&
                   std::ranges::all_of(requestId, isAllowed),
               InvalidParams, "X-Request-Id must be 8 to 64 letters, digits, hyphens or underscores");
  return requestId;
}

// The path is part of the identity, so one id cannot serve two operations. Without a password the
// raw body counts, so even different spacing makes another request. With one, the JSON is written
// out anew without that member, so a resend with another password has the same digest.
std::string Request::Digest() const {
  std::string identity = http.Path + '\n';
  if (Args.Has(PASSWORD_MEMBER)) {
    Json withoutPassword = Args.All();
    withoutPassword.Erase(PASSWORD_MEMBER);
    identity += withoutPassword.Dump();
  } else {
    identity += http.Body;
  }
  return ToHex(Sha256(identity).substr(0, DIGEST_BYTES));
}

void Request::TakeNewAccount() const {
  // A write that runs again after a clash with another takes nothing more.
  if (hasTakenNewAccount) return;
  Server.Throttles.TakeNewAccount(Address);
  // Set only after the taking, so a refusal that throws leaves it unset.
  hasTakenNewAccount = true;
}

Json Request::RunAsCaller(Sql& sql, const Work& work) const {
  return RunAs(sql, Caller(sql, /*takesRequest=*/true), work);
}

std::string Request::Caller(Sql& sql, bool takesRequest) const {
  auto callerId = FindHashedTicketHolder(sql, ticketHash, TicketPurpose::Session, Now);
  RefuseUnless(callerId.has_value(), NotAuthenticated, "The session is unknown or has expired");
  // The limit is kept by player, so it can be charged only once the session is known. The flag
  // keeps a second transaction, or a rerun, from charging again.
  if (takesRequest && !hasTakenRequest) {
    TakeOrRefuse(Server.Throttles.PlayerRequests, *callerId, "Too many requests: try again in a moment");
    hasTakenRequest = true;
  }
  return std::move(*callerId);
}

Json Request::RunAs(Sql& sql, const std::string& callerId, const Work& work) const {
  Call call = CallAs(sql, callerId);
  return work(call);
}

Call Request::CallAs(Sql& sql, const std::string& callerId) const {
  // One generator for each thread needs no lock. The `Call` refers to it and to `sql`, so it must
  // stay on this thread and within the transaction.
  thread_local SeededRandom random;
  return {Server, Server.Title, sql, Args, Now, random, Player(sql, callerId, Now)};
}

std::string ClientAddress(const HttpRequest& http, const std::string& trustedProxy) {
  // The forwarded header is read only on a connection from the proxy; otherwise callers could
  // choose the address they are limited by.
  if (trustedProxy.empty() || http.RemoteAddress != trustedProxy || http.ForwardedFor.empty()) {
    return AddressKey(http.RemoteAddress);
  }
  // The proxy adds the address that it saw at the end. What comes before, the player could have written.
  const std::string_view forwarded = http.ForwardedFor;
  // Without a comma, `rfind` gives `npos`, and adding 1 wraps to 0, so the whole text is used.
  return AddressKey(std::string(Trim(forwarded.substr(forwarded.rfind(',') + 1))));
}

std::optional<KeptAnswer> FindAnswer(Sql& sql, const std::string& playerId, const std::string& requestId) {
  const auto row = sql.Row("SELECT answer, digest FROM answers WHERE account_id = ? AND request_id = ?",
                           {playerId, requestId});
  if (!row) return std::nullopt;
  return KeptAnswer{Json::Parse(row->Text(0)), row->Text(1)};
}

// Second 7,199 lies in hour 1 and second 7,200 in hour 2.
int64_t ChangeHour(DateTime moment) {
  return moment.UnixSeconds() / std::chrono::seconds(std::chrono::hours(1)).count();
}

// Say `perDay` is 5, it is half past hour 100, and the player made 3 changes in hour 80 and 4 in
// hour 90. The 7 are too many; without hour 80 there are 4, so the wait lasts until hour 104
// begins, 3.5 hours from now. Then the query's `hour >` leaves hour 80 out.
TimeSpan UntilChangeAllowed(Sql& sql, const std::string& playerId, int perDay, DateTime now) {
  if (perDay <= 0) return {};
  constexpr auto DAY = std::chrono::days(1);
  const std::vector<SqlRow> hours =
      sql.Rows("SELECT hour, changes FROM change_counts WHERE account_id = ? AND hour > ? ORDER BY hour",
               {playerId, ChangeHour(now - DAY)});
  int64_t inTheDay = 0;
  for (const SqlRow& hour : hours)
    inTheDay += hour.Int64(1);
  // The oldest hours leave the day first, each an hour after the one before.
  for (const SqlRow& hour : hours) {
    if (inTheDay < perDay) break;
    inTheDay -= hour.Int64(1);
    if (inTheDay < perDay) return DateTime::FromUnixSeconds(hour.Int64(0) * SECONDS_PER_HOUR) + DAY - now;
  }
  return {};
}

void KeepAnswer(Sql& sql, const std::string& playerId, const std::string& requestId, const KeptAnswer& kept,
                DateTime now) {
  KeepAnswer(sql, playerId, requestId, kept.Answer.Dump(), kept.Digest, now);
}

void KeepAnswer(Sql& sql, const std::string& playerId, const std::string& requestId, std::string_view answer,
                std::string_view digest, DateTime now) {
  sql.Run("INSERT INTO answers (account_id, request_id, answer, digest, created) VALUES (?, ?, ?, ?, ?)",
          {playerId, requestId, answer, digest, now.UnixSeconds()});
  // The first change of an hour inserts a row with 1, and later ones add to it. A replayed answer
  // does not come here, so resends are not counted.
  sql.Run(R"(
      INSERT INTO change_counts (account_id, hour, changes) VALUES (?, ?, 1)
      ON CONFLICT (account_id, hour) DO UPDATE SET changes = change_counts.changes + 1)",
          {playerId, ChangeHour(now)});
}

}  // namespace tarvo
