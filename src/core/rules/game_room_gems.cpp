/*
 * Deals the pairs and keeps the counter gems that explosions send across. Both sides share one
 * waiting queue, which belongs to one attacker at a time: AddGarbage grows it, cancels from it or
 * hands it to the other side, and SendDropUpdateToClients lays it out and empties it when the side
 * under attack asks. The private functions here rely on the caller's lock, while
 * EnqueueTutorialGems, GetGem and GetGarbageGem take it themselves.
 */
#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>

#include "base/strings.h"
#include "core/combat/player.h"
#include "core/data/battle_data.h"
#include "core/rules/game_room.h"

namespace tarvocore {
namespace {

/// The fields of a scripted pair's text.
enum GemPairOrderEnum { gem1Color, gem1IsCrash, gem2Color, gem2IsCrash, SCRIPTED_FIELD_COUNT };

/// One more than a board has cells, so that a full queue overstacks even an empty board.
constexpr int GARBAGE_QUEUE_CAPACITY = Constants::MAX_GARBAGE_GEM_DROPS + 1;

// The text "1,0,2,1" gives a plain gem of colour 1 and a crash gem of colour 2. The array starts
// uninitialised but is returned only once all four fields are filled.
std::array<int, SCRIPTED_FIELD_COUNT> ParseScriptedPair(std::string_view text) {
  const std::vector<std::string> parts = tarvo::Split(text, ',');
  std::array<int, SCRIPTED_FIELD_COUNT> fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    const std::optional<int> value = i < parts.size() ? tarvo::ParseInt(parts[i]) : std::nullopt;
    if (!value) throw std::invalid_argument(fmt::format("\"{}\" is not a scripted pair", text));
    fields[i] = *value;
  }
  return fields;
}

// A crash gem with id 7, colour 2 and no power gem piece becomes "7,2,1,0".
void AppendGem(std::string& text, const Gem& gem) {
  tarvo::AppendNumbers(text,
                       {gem.GemID, gem.ColorIndex, gem.IsCrash ? 1 : 0, static_cast<int>(gem.PowerGemPiece)});
}

}  // namespace

void GameRoom::EnqueueTutorialGems(std::string_view text) {
  const auto fields = ParseScriptedPair(text);
  GemPtr first = GetGem(fields[gem1Color], fields[gem1IsCrash] != 0, PowerGemPosition::nonPowerGem);
  GemPtr second = GetGem(fields[gem2Color], fields[gem2IsCrash] != 0, PowerGemPosition::nonPowerGem);
  // Locked only now because GetGem takes the same non-recursive mutex; holding it around those
  // calls would deadlock.
  std::lock_guard guard(lockGameRoom->mutex);
  TutorialGemQueue.emplace_back(std::move(first), std::move(second));
}

GemPtr GameRoom::GetGem(int colorIndex, bool isCrash, PowerGemPosition piece) {
  std::lock_guard guard(lockGameRoom->mutex);
  return gemGenerator.GenerateGem(colorIndex, isCrash, piece);
}

GemPtr GameRoom::GetGarbageGem(int colorIndex, int counter) {
  std::lock_guard guard(lockGameRoom->mutex);
  return gemGenerator.GenerateGarbageGem(colorIndex, counter);
}

std::string GameRoom::ParseGemPairToString(const GemPair& pair) {
  std::string text;
  AppendGem(text, *pair.First);
  AppendGem(text, *pair.Second);
  return text;
}

void GameRoom::RestartGemSequence() {
  const auto seedHalf = [this] { return uint64_t(Random().Range(0, std::numeric_limits<int>::max())); };
  // Drawn in its own statement because the operands of | have no fixed evaluation order, and the
  // seed should depend only on the random source.
  const uint64_t highHalf = seedHalf();
  const int idsInUse = gemGenerator.GetCurrentGemID();
  gemGenerator.Initialize(highHalf << 32 | seedHalf());
  gemGenerator.IncrementGemID(idsInUse);  // Scripted gems are already out, and views find gems by id.
}

// Scripted pairs count as dropped too. Once side 0 has used them up, it gets random pairs like
// side 1.
GemPair GameRoom::GetGemPair(int side) {
  ++Players[side]->GemPairsDroppedCounter;
  if (side == PlayerIndex::One && !TutorialGemQueue.empty()) {
    GemPair pair = std::move(TutorialGemQueue.front());
    TutorialGemQueue.pop_front();
    return pair;
  }
  return *gemGenerator.GenerateRandomGemPair(side, static_cast<float>(GameTimer.Seconds()));
}

std::string GameRoom::GenerateGems(int side, bool secondSet) {
  std::string text;
  for (int pair = 0; pair < (secondSet ? 2 : 1); ++pair) {
    const GemPair gems = GetGemPair(side);
    AppendGem(text, *gems.First);
    AppendGem(text, *gems.Second);
  }
  return text;
}

// Suppose cancelling one gem costs 2 and 5 are waiting. From the side under attack, 3 cancels 2
// gems (rounded up), 10 cancels all 5, and 13 clears them, queues 3 of its own and makes that side
// the attacker. With an empty queue, one gem is enough to take over.
void GameRoom::AddGarbage(int side, int amount, int counter) {
  totalGarbageDropped[side] += amount;
  amount *= GarbageGrowthFactor();

  const int costToCancelOne = data->Gameplay.GarbageGemDefenderValue;
  const int costToCancelAll = static_cast<int>(GarbageDrops.size()) * costToCancelOne;
  if (side == garbageDropAttackingPlayerId) {
    QueueGarbageGems(amount, counter);
  } else if (amount > costToCancelAll) {
    GarbageDrops.clear();
    QueueGarbageGems(amount - costToCancelAll, counter);
    garbageDropAttackingPlayerId = side;
  } else if (amount > 0) {
    const int cancelled = (amount + costToCancelOne - 1) / costToCancelOne;
    // Cannot go below zero, since amount is at most costToCancelAll here. The newest gems go
    // first, so the oldest keep their counters.
    GarbageDrops.resize(GarbageDrops.size() - cancelled);
  }

  Report(garbageDropAttackingPlayerId, MessageCode::AttackerExplosionCountResponse,
         MessageCode::DefenderExplosionCountResponse,
         [this](Packet& packet, int) { packet.Push(static_cast<int>(GarbageDrops.size())); });
}

// Attacks double, triple and so on as a match drags on, so that every match ends.
int GameRoom::GarbageGrowthFactor() const {
  // With a delay of 60 and a period of 30, the factor is 1 until 89 seconds, 2 from 90 and 3 from
  // 120. Clamping at 0 keeps it from falling below 1 early on.
  const GameplayConstants& constants = data->Gameplay;
  const int overtime = static_cast<int>(GameTimer.Seconds()) - constants.GarbageGemBonusTimeStartDelayInSec;
  return std::max(overtime, 0) / constants.GarbageGemBonusTimeGrowthPeriodInSec + 1;
}

void GameRoom::QueueGarbageGems(int amount, int counter) {
  // Gems beyond the capacity are discarded. std::clamp needs room to be at least 0, which holds as
  // long as the queue grows only here.
  const int room = GARBAGE_QUEUE_CAPACITY - static_cast<int>(GarbageDrops.size());
  GarbageDrops.insert(GarbageDrops.end(), std::clamp(amount, 0, room), counter);
}

// Whole rows fill from the left; what remains falls into random columns.
std::vector<GarbageDrop> GameRoom::FormatGarbage(const std::vector<int>& pattern,
                                                 const std::vector<int>& counters) {
  std::array<int, Constants::BX> randomColumns;
  std::iota(randomColumns.begin(), randomColumns.end(), 0);
  Random().Shuffle(randomColumns);

  const int count = static_cast<int>(counters.size());
  const int firstID = gemGenerator.GetCurrentGemID();
  gemGenerator.IncrementGemID(count);

  std::vector<GarbageDrop> drops;
  for (int i = 0; i < count; ++i) {
    const int row = i / Constants::BX;
    // With six columns, 8 gems fill row 0, and the last two take the first two shuffled columns of
    // row 1. These differ because the shuffled array holds each column once.
    const bool isWholeRow = row < count / Constants::BX;
    const int column = isWholeRow ? i % Constants::BX : randomColumns[i % Constants::BX];
    // Colour follows the cell, not the order of dealing, and the pattern repeats upwards when it
    // is shorter than the formation.
    const int color = pattern[(row * Constants::BX + column) % pattern.size()];
    drops.emplace_back(firstID + i, row, column, color, counters[i]);
  }
  return drops;
}

void GameRoom::SendDropUpdateToClients(int side) {
  constexpr MessageCode OWN_DROP = MessageCode::P1GarbageDropResponse;
  constexpr MessageCode OPPONENT_DROP = MessageCode::P2GarbageDropResponse;
  const std::vector<GarbageDrop> drops =
      FormatGarbage(Players[GetOpponentID(side)]->CharacterData->DropPatternIntValue(), GarbageDrops);

  // The waiting gems are meant for the attacker's opponent, so an attacker who asks is told 0 and
  // the queue stays as it is.
  if (side == garbageDropAttackingPlayerId || drops.empty()) {
    const MessageCode code = IsRemoteServer() || side == PlayerIndex::One ? OWN_DROP : OPPONENT_DROP;
    SendToPlayer(*Packet::Create(code, 0), side);
    return;
  }

  GarbageDrops.clear();
  Report(side, OWN_DROP, OPPONENT_DROP, [&](Packet& packet, int) {
    packet.Push(static_cast<int>(drops.size()));
    for (const GarbageDrop& drop : drops) {
      packet.Push(drop.ToString());
    }
  });
}

}  // namespace tarvocore
