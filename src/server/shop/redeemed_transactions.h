#pragma once

#include <string>
#include <string_view>

#include "server/storage/sql.h"

namespace tarvo {

/// Records a store transaction as redeemed by the player, for as long as the account lives. False, with
/// nothing changed, when the player redeemed it before.
bool RecordRedeemedTransaction(Sql& sql, const std::string& playerId, std::string_view transactionId);

}  // namespace tarvo
