#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "support/battle_client.h"
#include "support/headless_player.h"
#include "support/title_data.h"

namespace tarvo {

using BattleLinks = std::array<std::shared_ptr<BattleClient>, 2>;

/// Two computers play a match over the links, side 0 first, until both have heard the game over, and the
/// winner's side is returned. `until` runs the loop that it is given until that returns true.
inline int PlayOut(const BattleLinks& links, const std::array<tarvocore::PlayerLoadout, 2>& loadouts,
                   const std::function<void(const std::function<bool()>&)>& until) {
  std::array<std::optional<HeadlessPlayer>, 2> players;
  for (const int side : {0, 1}) {
    players[side].emplace(0, RealBattleData(),
                          HeadlessPlayer::Options{.Loadout = loadouts[side], .Profile = "hard"}, side,
                          [link = links[side]](tarvocore::Packet& message) { link->Send(message); });
    players[side]->RequestStart(/*singlePlayer=*/false);
  }
  until([&] {
    for (const int side : {0, 1}) {
      if (const auto message = players[side]->Outcome ? nullptr : links[side]->Poll())
        players[side]->Receive(*message);
      players[side]->AdvanceFrame(1.0f / 60);
    }
    return players[0]->Outcome && players[1]->Outcome;
  });
  EXPECT_EQ(*players[0]->Outcome + *players[1]->Outcome, 3) << "one won and one lost";
  return *players[0]->Outcome - 1;
}

}  // namespace tarvo
