/*
 * Implements the state of one gem: its kind, its link to a power gem, its place within that, and
 * its byte form. The kind is not stored but worked out by Type from the colour, crash flag, link
 * and counter.
 */
#include "core/rules/gem.h"

namespace tarvocore {

using enum PowerGemPosition;

Gem::Gem(int gemID, int colorIndex, bool isCrash, PowerGemPosition piece, int counter) : GemID(gemID) {
  // ConstructorSet takes the counter before the piece and the crash flag last, unlike this
  // constructor.
  ConstructorSet(colorIndex, counter, piece, isCrash);
}

// The id and the power gem link stay as they were.
void Gem::ConstructorSet(int colorIndex, int counter, PowerGemPosition piece, bool isCrash) {
  ColorIndex = colorIndex;
  GarbageCounter = counter;
  PowerGemPiece = piece;
  MarkedForDelete = false;
  IgnoreScoring = false;
  IsCrash = isCrash && colorIndex != Constants::DIAMONDINDEX;
}

void Gem::SetPowerGemRef(std::shared_ptr<PowerGem> powerGem) {
  powerGemRef = std::move(powerGem);
  // A new link leaves the piece to the caller.
  if (!powerGemRef) PowerGemPiece = nonPowerGem;
}

GemType Gem::Type() const {
  // The order decides where several tests hold: a linked gem with a counter is a PowerGem.
  if (ColorIndex == Constants::DIAMONDINDEX) return GemType::DiamondGem;
  if (IsCrash) return GemType::CrashGem;
  if (powerGemRef) return GemType::PowerGem;
  return IsGarbage() ? GemType::CounterGem : GemType::NormalGem;
}

bool Gem::Equals(const Gem& other) const {
  return ColorIndex == other.ColorIndex && IsCrash == other.IsCrash &&
         GarbageCounter == other.GarbageCounter && PowerGemPiece == other.PowerGemPiece;
}

GemPtr Gem::DeepCopy() const {
  return std::make_shared<Gem>(GemID, ColorIndex, IsCrash, PowerGemPiece, GarbageCounter);
}

bool Gem::IsPowerGemRight() const {
  return PowerGemPiece == topRightCorner || PowerGemPiece == rightEdge || PowerGemPiece == bottomRightCorner;
}

bool Gem::IsPowerGemLeft() const {
  return PowerGemPiece == topLeftCorner || PowerGemPiece == leftEdge || PowerGemPiece == bottomLeftCorner;
}

bool Gem::IsPowerGemTop() const {
  return PowerGemPiece == topLeftCorner || PowerGemPiece == topEdge || PowerGemPiece == topRightCorner;
}

bool Gem::IsPowerGemBottom() const {
  return PowerGemPiece == bottomLeftCorner || PowerGemPiece == bottomEdge ||
         PowerGemPiece == bottomRightCorner;
}

void Gem::ToBytes(std::vector<uint8_t>& output) const {
  output.push_back(static_cast<uint8_t>(ColorIndex));
  output.push_back(IsCrash ? 1 : 0);
  output.push_back(static_cast<uint8_t>(PowerGemPiece));
  // Only the low eight bits are kept, so 255 survives but 256 becomes 0.
  output.push_back(static_cast<uint8_t>(GarbageCounter));
}

}  // namespace tarvocore
