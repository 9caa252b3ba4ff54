/*
 * Leaves it to the table's uniqueness whether a receipt is new: a conflicting insert adds no row
 * and yields false.
 */
#include "server/shop/redeemed_transactions.h"

namespace tarvo {

bool RecordRedeemedTransaction(Sql& sql, const std::string& playerId, std::string_view transactionId) {
  return sql.Run(
             "INSERT INTO redeemed_transactions (account_id, transaction_id) VALUES (?, ?) "
             "ON CONFLICT DO NOTHING",
             {playerId, transactionId}) > 0;
}

}  // namespace tarvo
