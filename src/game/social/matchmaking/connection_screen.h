#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// Shows while an online match is found and joined. For a friend match its one option is a
/// `FriendMatchParameters`.
class ConnectionScreen : public TarvoScreen {
 public:
  struct FriendMatchParameters {
    std::int32_t RoomTicket = 0;
    std::string OpponentDisplayName;
  };

  /// A subscriber closes the screen itself.
  Event<> onCancel;

  void Cancel() { onCancel.HasSubscribers() ? onCancel() : Exit(); }
};

}  // namespace tarvo
