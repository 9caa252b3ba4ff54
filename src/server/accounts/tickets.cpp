/*
 * Issues, looks up and ends tickets, which are random secrets that stand for a player. The caller
 * gets the secret once, from IssueTicket, and the table holds only its hash, so every later call
 * hashes what it is given and searches by that. Each query also names the purpose, so a ticket
 * issued for one use is not found for another.
 */
#include "server/accounts/tickets.h"

#include "server/accounts/secrets.h"

namespace tarvo {
namespace {

/// Far longer than any that `NewSecret` makes.
constexpr std::size_t MAX_TICKET_LENGTH = 128;

}  // namespace

std::string IssueTicket(Sql& sql, const std::string& playerId, TicketPurpose purpose, DateTime expiry,
                        int kept) {
  std::string ticket = NewSecret();
  const std::string hash = HashSecret(ticket);
  sql.Run("INSERT INTO tickets (ticket_hash, account_id, purpose, expires) VALUES (?, ?, ?, ?)",
          {hash, playerId, static_cast<int>(purpose), expiry.UnixSeconds()});
  // With kept at 3, the new ticket and two others stay. With 1 the inner list is empty and all the
  // others go. Tickets of other purposes are not touched.
  if (kept > 0) {
    // The new one stays; of the others, those that expire last. Tickets of one second are all as old.
    sql.Run(
        "DELETE FROM tickets WHERE account_id = ? AND purpose = ? AND ticket_hash <> ? AND ticket_hash NOT "
        "IN "
        "(SELECT ticket_hash FROM tickets WHERE account_id = ? AND purpose = ? AND ticket_hash <> ? "
        "ORDER BY expires DESC LIMIT ?)",
        {playerId, static_cast<int>(purpose), hash, playerId, static_cast<int>(purpose), hash, kept - 1});
  }
  return ticket;
}

std::optional<std::string> FindTicketHolder(Sql& sql, std::string_view ticket, TicketPurpose purpose,
                                            DateTime now) {
  return FindHashedTicketHolder(sql, HashSecret(ticket), purpose, now);
}

std::string DeviceTokenOf(const Json& body) {
  const Json& token = body["DeviceToken"];
  // The length is bounded here, before the text is hashed or looked up. An empty result means that
  // there is no token.
  if (!token.IsString() || token.AsString().empty() || token.AsString().size() > MAX_TICKET_LENGTH) return {};
  return token.AsString();
}

bool TakeTicket(Sql& sql, const std::string& playerId, std::string_view ticket, TicketPurpose purpose,
                DateTime now) {
  // Checking and ending are one DELETE, and its row count is the answer. A lookup followed by a
  // deletion could let two requests both succeed.
  return sql.Run(
             "DELETE FROM tickets WHERE ticket_hash = ? AND account_id = ? AND purpose = ? AND expires > ?",
             {HashSecret(ticket), playerId, static_cast<int>(purpose), now.UnixSeconds()}) > 0;
}

// Expiry is not tested, and a ticket that is unknown or belongs to another player leaves the table
// as it was.
void EndTicket(Sql& sql, const std::string& playerId, std::string_view ticket, TicketPurpose purpose) {
  sql.Run("DELETE FROM tickets WHERE ticket_hash = ? AND account_id = ? AND purpose = ?",
          {HashSecret(ticket), playerId, static_cast<int>(purpose)});
}

std::optional<std::string> FindHashedTicketHolder(Sql& sql, std::string_view ticketHash,
                                                  TicketPurpose purpose, DateTime now) {
  const auto row =
      sql.Row("SELECT account_id FROM tickets WHERE ticket_hash = ? AND purpose = ? AND expires > ?",
              {ticketHash, static_cast<int>(purpose), now.UnixSeconds()});
  return row ? std::optional(row->Text(0)) : std::nullopt;
}

}  // namespace tarvo
