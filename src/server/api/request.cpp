#include "server/api/request.h"

#include <algorithm>

#include "server/accounts/accounts.h"
#include "server/accounts/tickets.h"

namespace tarvo {

using enum BackendErrorCode;

Player Call::Find(const std::string& playerId) const {
  RefuseUnless(Accounts(Db).ById(playerId).has_value(), AccountNotFound, "There is no such player");
  return {Db, playerId, Now};
}

Request::Request(Backend& server, const Json& body, std::string ticket, std::string requestId)
    : Server(server),
      Args(body),
      Now(server.Now()),
      ticket(std::move(ticket)),
      requestId(std::move(requestId)) {}

Json Request::Read(const Work& work) const {
  Json answer;
  Server.Storage.Read([&](Sql& sql) { answer = RunAsCaller(sql, work); });
  return answer;
}

Json Request::Change(const Work& work) const {
  return ChangeUnrecorded([&](Call& call) {
    if (auto earlier = FindAnswer(call.Db, call.Caller.Id(), RequiredId())) return std::move(*earlier);
    Json answer = work(call);
    KeepAnswer(call.Db, call.Caller.Id(), requestId, answer, Now);
    return answer;
  });
}

Json Request::ChangeUnrecorded(const Work& work) const {
  Json answer;
  Server.Storage.Write([&](Sql& sql) { answer = RunAsCaller(sql, work); });
  return answer;
}

const std::string& Request::RequiredId() const {
  constexpr std::size_t MIN_LENGTH = 8;
  constexpr std::size_t MAX_LENGTH = 64;
  const auto isAllowed = [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; };
  RefuseUnless(requestId.size() >= MIN_LENGTH && requestId.size() <= MAX_LENGTH &&
                   std::ranges::all_of(requestId, isAllowed),
               InvalidParams, "X-Request-Id must be 8 to 64 letters, digits, hyphens or underscores");
  return requestId;
}

Json Request::RunAsCaller(Sql& sql, const Work& work) const {
  const auto callerId = FindTicketHolder(sql, ticket, TicketPurpose::Session, Now);
  RefuseUnless(callerId.has_value(), NotAuthenticated, "The session is unknown or has expired");
  thread_local SeededRandom random;
  Call call{Server, Server.Title, sql, Args, Now, random, Player(sql, *callerId, Now)};
  return work(call);
}

std::optional<Json> FindAnswer(Sql& sql, const std::string& playerId, const std::string& requestId) {
  const auto row =
      sql.Row("SELECT answer FROM answers WHERE account_id = ? AND request_id = ?", {playerId, requestId});
  return row ? std::optional(Json::Parse(row->Text(0))) : std::nullopt;
}

void KeepAnswer(Sql& sql, const std::string& playerId, const std::string& requestId, const Json& answer,
                DateTime now) {
  sql.Run("INSERT INTO answers (account_id, request_id, answer, created) VALUES (?, ?, ?, ?)",
          {playerId, requestId, answer.Dump(), now.UnixSeconds()});
}

}  // namespace tarvo
