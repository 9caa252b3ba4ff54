#pragma once

#include "server/storage/sql.h"
#include "server/title/title_data.h"

namespace tarvo {

/// Makes an account with the starting currencies, characters, loadout, rank and arena, and returns its id.
std::string CreatePlayer(Sql& sql, const TitleData& title, DateTime now);

}  // namespace tarvo
