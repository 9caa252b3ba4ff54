/*
 * Reads gems and counter gem drops from the referee's messages, passing their numbers through one
 * range check that throws on missing, negative or too large values.
 */
#include "game/board/rules/board_messages.h"

#include <limits>
#include <stdexcept>

#include "base/strings.h"

namespace tarvo {
namespace {

using namespace tarvocore::Constants;

int Within(std::optional<int> value, int max) {
  if (!value || *value < 0 || *value > max) throw std::invalid_argument("A message holds a malformed gem");
  return *value;
}

}  // namespace

std::vector<tarvocore::GemPtr> ParseStringToGemList(std::string_view gemString) {
  using tarvocore::PowerGemPosition;
  constexpr std::size_t FIELDS_PER_GEM = 4;
  std::vector<tarvocore::GemPtr> gems;
  if (gemString.empty()) return gems;

  const auto fields = Split(gemString, ',');
  // The text 7,2,1,0 gives gem 7 of colour 2, a crash gem with piece 0. A last gem with too few
  // fields makes at() throw.
  for (std::size_t i = 0; i < fields.size(); i += FIELDS_PER_GEM) {
    const int id = Within(ParseInt(fields.at(i)), std::numeric_limits<int>::max());
    const int color = Within(ParseInt(fields.at(i + 1)), DIAMONDINDEX);
    const int piece = Within(ParseInt(fields.at(i + 3)), static_cast<int>(PowerGemPosition::center));
    // Field i + 2 can be read unchecked here, because at(i + 3) has already succeeded.
    gems.push_back(
        std::make_shared<tarvocore::Gem>(id, color, fields[i + 2] == "1", PowerGemPosition{piece}, 0));
  }
  return gems;
}

std::vector<tarvocore::GarbageDrop> ReadGarbageDrops(tarvocore::Packet& packet) {
  std::vector<tarvocore::GarbageDrop> drops;
  // A count of zero or less reads nothing.
  for (int left = packet.PopInt32(); left > 0; --left) {
    const auto& drop = drops.emplace_back(packet.PopString());
    Within(drop.Col, BX - 1);
    Within(drop.Row, MAX_GARBAGE_GEM_DROPS);
    Within(drop.Color, NUMCOLORS - 1);
  }
  return drops;
}

}  // namespace tarvo
