/*
 * Builds a new player's starting state in the caller's transaction: currencies, roster, standing
 * and a publicly readable choice of arena.
 */
#include "server/accounts/new_player.h"

#include "core/data/constants.h"
#include "server/accounts/accounts.h"
#include "server/functions/roster.h"
#include "server/functions/standing.h"

namespace tarvo {

using namespace tarvocore;

std::string CreatePlayer(Sql& sql, const TitleData& title, DateTime now) {
  // The account row comes first, since everything after it is stored under its id.
  Player player(sql, Accounts(sql).Create(now), now);
  for (const auto& [code, amount] : title.NewPlayer.Currencies)
    player.Credit(code, amount);
  Roster(player, title).Save();
  Standing(player, title, now).Save();
  player.SetText(DataScope::User, Constants::SELECTED_ARENA_PLAYFAB_KEY,
                 ArenaData::DefaultArenaId(title.Ranks()), UserDataPermission::Public);
  return player.Id();
}

}  // namespace tarvo
