#pragma once

namespace tarvocore {

/// How a match ended, as the game-over message tells its receiver, who is player 1.
enum class GameOutcome { None, Player1Win, Player2Win };

}  // namespace tarvocore
