/*
 * Writes a gem as a short debug text and reads it back. The text is a bracket, round for a crash
 * gem and square otherwise, then the colour letter, the garbage counter and a last character.
 * Reading needs a match refereed on this device, because its room makes the gems.
 */
#include "core/rules/game_room.h"
#include "game/battle/board/gem_manager.h"
#include "game/board/link/network_manager.h"

namespace tarvo {
namespace {

using tarvocore::PowerGemPosition;
using tarvocore::Constants::DIAMONDINDEX;
using tarvocore::Constants::GemColorIndex;

constexpr char HIGHEST_COUNTER = '4';

std::string NumberOr(int number, const char* whenNone) {
  return number > 0 ? std::to_string(number) : whenNone;
}

}  // namespace

std::string GemManager::DebugToString(const Gem* gem) {
  if (!gem) return "[  ]";
  const char letter =
      gem->ColorIndex >= 0 && gem->ColorIndex < DIAMONDINDEX ? GemColorIndex[gem->ColorIndex] : ' ';
  const std::string counter = NumberOr(gem->GarbageCounter, " ");
  if (gem->IsCrash) return fmt::format("({}{})", letter, counter);
  // A piece of a power gem has its number in place of the closing bracket: piece 5 with the letter
  // R and no counter gives "[R 5".
  return fmt::format("[{}{}{}", letter, counter, NumberOr(static_cast<int>(gem->PowerGemPiece), "]"));
}

GemPtr GemManager::DebugFromString(std::string_view text) {
  if (text.size() != SizeOfGemAsString) {
    throw std::invalid_argument(fmt::format("Debug Load Error: Gem is formatted incorrectly: {}", text));
  }
  if (text[1] == ' ') return nullptr;
  const auto letter = std::ranges::find(GemColorIndex, text[1]);
  if (letter == std::end(GemColorIndex)) throw std::invalid_argument("Debug Load Error: Gem Color Mismatch!");

  const auto& referee = NetworkManager::instance()->GameRoom;
  if (!referee) throw std::invalid_argument("Debug Load Error: No match is refereed on this device");
  const int color = static_cast<int>(letter - std::begin(GemColorIndex));
  if (text[0] == '(') return referee->GetGem(color, true, PowerGemPosition::nonPowerGem);
  // A counter outside 1 to 4 reads as 0, and the last character is not looked at.
  return referee->GetGarbageGem(color, text[2] >= '1' && text[2] <= HIGHEST_COUNTER ? text[2] - '0' : 0);
}

}  // namespace tarvo
