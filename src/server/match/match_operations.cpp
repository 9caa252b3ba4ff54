#include "core/data/constants.h"
#include "server/accounts/tickets.h"
#include "server/api/api_error.h"
#include "server/api/operations.h"
#include "server/backend.h"

namespace tarvo::operations {

Json Matchmake(const Request& request) {
  using namespace tarvocore::Constants;
  return request.ChangeUnrecorded([](Call& call) {
    const std::string mode = call.Args.Text("GameMode");
    RefuseUnless(mode == GAME_MODE_MATCHMAKE || mode == GAME_MODE_FRIENDLY, BackendErrorCode::InvalidParams,
                 "There is no such game mode");
    // Long enough for the longest search, and to come to the battle server after it.
    const auto& limits = call.Server.Settings.Online;
    const auto lifetime = FromSeconds(limits.SearchSeconds + 3 * limits.HandshakeSeconds);
    return ToJson(tarvocore::MatchmakeResult{
        .ServerHostname = call.Server.Settings.OnlinePublicAddress(),
        .ServerPort = mode == GAME_MODE_MATCHMAKE ? call.Server.MatchPort : call.Server.BattlePort,
        .Ticket = IssueTicket(call.Db, call.Caller.Id(), TicketPurpose::Match, call.Now + lifetime,
                              call.Server.Settings.Limits.TicketsPerPlayer)});
  });
}

}  // namespace tarvo::operations
