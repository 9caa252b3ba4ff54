#pragma once

// The gems in the referee's messages. Both readers throw `std::logic_error` for what no board can hold.

#include <string_view>
#include <vector>

#include "core/net/packet.h"
#include "core/rules/garbage_drop.h"
#include "core/rules/gem.h"

namespace tarvo {

/// Four comma-separated numbers for each gem: id, colour, crash flag and piece.
std::vector<tarvocore::GemPtr> ParseStringToGemList(std::string_view gemString);

/// A count, and that many counter gems.
std::vector<tarvocore::GarbageDrop> ReadGarbageDrops(tarvocore::Packet& packet);

}  // namespace tarvo
