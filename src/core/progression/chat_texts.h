#pragma once

// The fixed texts of the private chat messages by which games tell each other of friendships and challenges.

#include <set>
#include <string>
#include <string_view>

#include "core/data/gameplay_constants.h"

namespace tarvocore {

inline constexpr std::string_view FRIEND_REQUEST_CHAT_TEXT = "\\friendrequest";
inline constexpr std::string_view CHALLENGE_CHAT_TEXT = "\\challenge";
inline constexpr std::string_view REMOVE_FRIEND_CHAT_TEXT = "\\removefriend";

/// The texts that ask for, accept, refuse or end a friendship or a challenge: the defaults, those that
/// `constants` puts in their place, and each challenge followed by a blank and "accept", "cancel" or
/// "decline". They are the only private messages that players who are not friends may send each other.
std::set<std::string> FriendshipAndChallengeTexts(const GameplayConstants& constants);

}  // namespace tarvocore
