#pragma once

#include <optional>
#include <string>

#include "core/combat/player_loadout.h"

namespace tarvo {

class Backend;

/// A player as the match and battle servers know them: from the backend's data, never from the client.
struct Contender {
  /// The holder of a ticket from "Matchmake", if it is still good. Reads storage, so not on a network thread.
  static std::optional<Contender> Load(Backend& backend, const std::string& ticket);

  std::string Id;
  std::string Name;
  int Points = 0;
  int RankIndex = 0;
  tarvocore::PlayerLoadout Loadout;
};

}  // namespace tarvo
