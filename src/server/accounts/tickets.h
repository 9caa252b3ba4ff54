#pragma once

#include "base/date_time.h"
#include "base/json.h"
#include "server/storage/sql.h"

namespace tarvo {

/// A ticket is good for one purpose only. The numbers are stored. A device ticket is handed to the device
/// that logged in with a password, and proves at its next log-in that it has logged in to that account
/// before.
enum class TicketPurpose { Session = 0, Chat = 1, Match = 2, Device = 3 };

/// A new secret that stands for the player until it expires. Only its hash is stored. The player keeps the
/// `kept` latest tickets of that purpose (0: all), and older ones end, so that log-ins in a loop store no
/// more.
std::string IssueTicket(Sql& sql, const std::string& playerId, TicketPurpose purpose, DateTime expiry,
                        int kept);

/// The player that a ticket stands for, if it is still good.
std::optional<std::string> FindTicketHolder(Sql& sql, std::string_view ticket, TicketPurpose purpose,
                                            DateTime now);
/// The device ticket that a log-in's body carries, or nothing when it carries none that could be one: a bad
/// one is no proof, and no error either.
std::string DeviceTokenOf(const Json& body);

/// Ends the ticket if the player holds it and it is still good, and says whether it did: of requests that
/// send the same ticket at once, one alone is told so.
bool TakeTicket(Sql& sql, const std::string& playerId, std::string_view ticket, TicketPurpose purpose,
                DateTime now);
/// Ends the ticket, if the player holds it, good or not.
void EndTicket(Sql& sql, const std::string& playerId, std::string_view ticket, TicketPurpose purpose);
/// The same for the `HashSecret` of a ticket, worked out before, so that a request that looks twice hashes
/// once, and outside its transactions.
std::optional<std::string> FindHashedTicketHolder(Sql& sql, std::string_view ticketHash,
                                                  TicketPurpose purpose, DateTime now);

}  // namespace tarvo
