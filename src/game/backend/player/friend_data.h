#pragma once

#include <string>

namespace tarvo {

/// One friend, as the screens show them.
struct FriendData {
  std::string PlayfabId;
  std::string DisplayName;
  /// Kept up to date by the chat link.
  bool IsOnline = false;
};

}  // namespace tarvo
