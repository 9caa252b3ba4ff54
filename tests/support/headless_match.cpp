/*
 * Plays a whole match by passing packets between two players and a room. What a player sends is
 * handed to the room by a callback, whereas the room's messages wait in a queue for each side
 * until `Step` fetches them, after the clock and both players have moved on.
 */
#include "support/headless_match.h"

#include "core/combat/player.h"

namespace tarvo {

HeadlessMatch::HeadlessMatch(const std::shared_ptr<const tarvocore::BattleData>& data,
                             const std::array<HeadlessPlayer::Options, 2>& sides, std::uint64_t seed)
    : room(tarvocore::GameMode::PVEWorldTour, data, {"arena_01"}, clock,
           std::make_unique<SeededRandom>(seed)) {
  std::array<std::shared_ptr<tarvocore::Player>, 2> seats;
  for (const int side : {0, 1}) {
    seats[side] = std::make_shared<tarvocore::Player>(side);
    seats[side]->loadout = sides[side].Loadout;
    // The seeds differ between the sides and between matches: seed 5 gives ~10 and ~11, seed 6
    // gives ~12 and ~13.
    players[side] = std::make_unique<HeadlessPlayer>(side, data, sides[side], ~(seed * 2 + side),
                                                     [this, side](tarvocore::Packet& message) {
                                                       onMessage(side, message);
                                                       room.ProcessGameplayMessage(message, side);
                                                     });
  }
  room.EnterGameRoom(seats[0], seats[1], /*isLocal=*/true);
  // Asked for only once both seats are taken. `onMessage` still has its default here, so an
  // observer set later does not see this request.
  players[0]->RequestStart(/*singlePlayer=*/true);
}

bool HeadlessMatch::Step() {
  clock.Advance(FRAME_SECONDS);
  for (const auto& player : players) {
    player->AdvanceFrame(FRAME_SECONDS);
  }
  // As in the game: one message a frame from each queue, and one client that hears both.
  for (const int side : {0, 1}) {
    // The winner is checked again for each side, so that a result in side 0's message leaves side
    // 1's queue untouched.
    const auto message = Winner() ? nullptr : room.PushMessageToPlayer(side);
    if (!message) continue;
    onMessage(side, *message);
    players[0]->Receive(*message);
    players[1]->Receive(*message);
  }
  return !Winner() && Seconds() < TIME_LIMIT;
}

void HeadlessMatch::PlayToTheEnd() {
  while (Step()) {
  }
}

std::optional<int> HeadlessMatch::Winner() const {
  const auto& outcome = players[0]->Outcome;
  // The outcome counts the sides from 1, so 2 means side 1.
  return outcome ? std::optional(*outcome - 1) : std::nullopt;
}

tarvocore::PlayerLoadout SoloLoadout(const tarvocore::CharacterDatabaseElement& character, int level) {
  return {.MainCharacterID = character.ID,
          .SkillIDs = {character.Skills.at(0), character.Skills.at(1)},
          .SkillLevels = {level, level},
          .Level = level};
}

}  // namespace tarvo
