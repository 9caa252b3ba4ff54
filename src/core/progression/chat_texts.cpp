#include "core/progression/chat_texts.h"

namespace tarvocore {

std::set<std::string> FriendshipAndChallengeTexts(const GameplayConstants& constants) {
  std::set<std::string> texts = {std::string(FRIEND_REQUEST_CHAT_TEXT), std::string(REMOVE_FRIEND_CHAT_TEXT)};
  if (!constants.FriendRequestMessage.empty()) texts.insert(constants.FriendRequestMessage);
  // A game that has not read its title data yet speaks the defaults, so both kinds are in use.
  for (const std::string& challenge : {std::string(CHALLENGE_CHAT_TEXT), constants.MatchRequestMessage}) {
    if (challenge.empty()) continue;
    texts.insert(challenge);
    for (const char* answer : {"accept", "cancel", "decline"})
      texts.insert(challenge + " " + answer);
  }
  return texts;
}

}  // namespace tarvocore
