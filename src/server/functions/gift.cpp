/*
 * Checks a gift's texts and rewards before the write starts, then finds the player and stores the
 * gift as text under a key that holds one waiting gift at a time.
 */
#include "server/functions/gift.h"

#include "base/strings.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/accounts.h"
#include "server/accounts/player.h"
#include "server/api/api_error.h"
#include "server/backend.h"

namespace tarvo {

using enum BackendErrorCode;

void QueueGift(Backend& backend, const std::string& who, const tarvocore::StartupGift& gift) {
  RefuseUnless(!ContainsText(gift.Title + gift.Message, ","), InvalidParams, "the texts cannot hold a comma");
  RefuseUnless(!gift.Rewards.empty(), InvalidParams, "a gift needs a reward");
  for (const tarvocore::Reward& reward : gift.Rewards) {
    RefuseUnless(backend.Title.IsGrantable(reward), InvalidParams,
                 "cannot grant that amount of " + reward.RewardId);
  }
  backend.Storage.Write([&](Sql& sql) {
    const Accounts accounts(sql);
    // An id wins over a user name, and a user name over a display name, so a text that fits two
    // players picks one by that order.
    auto account = accounts.ById(who);
    if (!account) account = accounts.ByUsername(who);
    if (!account) account = accounts.ByDisplayName(who);
    RefuseUnless(account.has_value(), AccountNotFound, "there is no player " + who);

    Player player(sql, account->Id, backend.Now());
    // The key's presence means that a gift waits; without this check `SetText` would replace it.
    RefuseUnless(!player.Text(DataScope::ReadOnly, tarvocore::StartupUpdatePlayFabKey), NotAllowed,
                 "an earlier gift still waits for " + who);
    player.SetText(DataScope::ReadOnly, tarvocore::StartupUpdatePlayFabKey, gift.ToText());
  });
}

}  // namespace tarvo
