#include "core/data/constants.h"
#include "server/accounts/tickets.h"
#include "server/api/api_error.h"
#include "server/api/operations.h"
#include "server/backend.h"
#include "server/online/battle_registry.h"

namespace tarvo::operations {

Json Matchmake(const Request& request) {
  using namespace tarvocore::Constants;
  return request.ChangeUnrecorded([](Call& call) {
    const std::string mode = call.Args.Text("GameMode");
    RefuseUnless(mode == GAME_MODE_MATCHMAKE || mode == GAME_MODE_FRIENDLY, BackendErrorCode::InvalidParams,
                 "There is no such game mode");
    // A ranked search goes to this process's match server; a friend goes straight to a battle server.
    tarvocore::MatchmakeResult result{.ServerHostname = call.Server.Settings.OnlinePublicAddress(),
                                      .ServerPort = call.Server.MatchPort};
    if (mode == GAME_MODE_FRIENDLY) {
      const auto battles = BattleRegistry::ChooseForFriends(call.Db, call.Now);
      RefuseUnless(battles.has_value(), BackendErrorCode::ServiceUnavailable, "No battle server has room");
      result.ServerHostname = battles->Address;
      result.ServerPort = battles->Port;
    }
    // Long enough to come to the match server, for the longest search, and to come to the battle server after
    // it.
    const auto& limits = call.Server.Settings.Online;
    const auto lifetime =
        FromSeconds(limits.SearchSeconds + 2 * (limits.AuthorizeSeconds + limits.HandshakeSeconds));
    result.Ticket = IssueTicket(call.Db, call.Caller.Id(), TicketPurpose::Match, call.Now + lifetime,
                                call.Server.Settings.Limits.TicketsPerPlayer);
    return ToJson(result);
  });
}

}  // namespace tarvo::operations
