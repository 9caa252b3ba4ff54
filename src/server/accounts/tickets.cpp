#include "server/accounts/tickets.h"

#include "server/accounts/secrets.h"

namespace tarvo {

std::string IssueTicket(Sql& sql, const std::string& playerId, TicketPurpose purpose, DateTime expiry) {
  std::string ticket = NewSecret();
  sql.Run("INSERT INTO tickets (ticket_hash, account_id, purpose, expires) VALUES (?, ?, ?, ?)",
          {HashSecret(ticket), playerId, static_cast<int>(purpose), expiry.UnixSeconds()});
  return ticket;
}

std::optional<std::string> FindTicketHolder(Sql& sql, std::string_view ticket, TicketPurpose purpose,
                                            DateTime now) {
  const auto row =
      sql.Row("SELECT account_id FROM tickets WHERE ticket_hash = ? AND purpose = ? AND expires > ?",
              {HashSecret(ticket), static_cast<int>(purpose), now.UnixSeconds()});
  return row ? std::optional(row->Text(0)) : std::nullopt;
}

}  // namespace tarvo
