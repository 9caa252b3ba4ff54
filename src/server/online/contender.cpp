/*
 * Turns a ticket into the player data that an online match needs, in one storage read, and gives
 * nothing when the ticket leads to no player.
 */
#include "server/online/contender.h"

#include "server/accounts/accounts.h"
#include "server/accounts/tickets.h"
#include "server/backend.h"
#include "server/functions/roster.h"
#include "server/functions/standing.h"

namespace tarvo {

std::optional<Contender> Contender::Load(Backend& backend, const std::string& ticket) {
  std::optional<Contender> contender;
  // Taken once, so that the ticket, the player and the standing are judged at the same moment.
  const DateTime now = backend.Now();
  backend.Storage.Read([&](Sql& sql) {
    auto id = FindTicketHolder(sql, ticket, TicketPurpose::Match, now);
    // Tried only after the ticket lookup fails.
    if (!id && backend.Settings.Online.AcceptPlayerIds && Accounts(sql).ById(ticket)) id = ticket;
    if (!id) return;
    const Player player(sql, *id, now);
    const Standing standing(player, backend.Title, now);
    contender = {.Id = *id,
                 .Name = player.DisplayName(),
                 .Points = standing.Points(),
                 .RankIndex = standing.Rank().index,
                 .Loadout = Roster(player, backend.Title).Loadout()};
  });
  return contender;
}

}  // namespace tarvo
