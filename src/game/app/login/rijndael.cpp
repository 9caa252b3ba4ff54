// A block is a grid of four rows, filled column by column.
#include "game/app/login/rijndael.h"

#include <algorithm>
#include <bit>

namespace tarvo {
namespace {

using Byte = std::uint8_t;
using Block = Rijndael::Block;
using Table = std::array<Byte, 256>;

constexpr int ROWS = 4;
constexpr int COLUMNS = Rijndael::SIZE / ROWS;
using Column = std::array<Byte, ROWS>;

// The shifts for eight columns; the four columns of AES use 0, 1, 2 and 3.
constexpr std::array<int, ROWS> ROW_SHIFTS = {0, 1, 3, 4};
constexpr Column MIX = {2, 3, 1, 1};
constexpr Column UNMIX = {14, 11, 13, 9};

/// In the field of 256 elements.
constexpr Byte Multiply(Byte a, Byte b) {
  constexpr int POLYNOMIAL = 0x11b;
  // Adding is xor here. Doubling 0x80 gives 0x100, and xor with the polynomial brings that back to
  // a byte, 0x1b.
  int product = 0;
  for (int term = a; b != 0; b >>= 1) {
    if (b & 1) product ^= term;
    term = (term << 1) ^ (term & 0x80 ? POLYNOMIAL : 0);
  }
  return static_cast<Byte>(product);
}

/// Each byte's inverse in the field, through the cipher's affine map.
constexpr Table SUBSTITUTES = [] {
  constexpr Byte AFFINE_CONSTANT = 0x63;
  constexpr Byte GENERATOR = 3;
  constexpr Byte GENERATOR_INVERSE = 0xf6;
  // Zero has no inverse, and the loop below does not reach it, so its entry is set here.
  Table table{AFFINE_CONSTANT};
  Byte value = 1;
  Byte inverse = 1;
  // The powers of 3 pass through all 255 other values before returning to 1, while inverse stays
  // the inverse of value. The first pass sets entry 1 to 0x7c: 0x1f from the rotations, xor 0x63.
  do {
    table[value] = inverse ^ std::rotl(inverse, 1) ^ std::rotl(inverse, 2) ^ std::rotl(inverse, 3) ^
                   std::rotl(inverse, 4) ^ AFFINE_CONSTANT;
    value = Multiply(value, GENERATOR);
    inverse = Multiply(inverse, GENERATOR_INVERSE);
  } while (value != 1);
  return table;
}();

// Can be built by swapping index and entry, since no two bytes share a substitute.
constexpr Table ORIGINALS = [] {
  Table table{};
  for (std::size_t value = 0; value < table.size(); ++value)
    table[SUBSTITUTES[value]] = static_cast<Byte>(value);
  return table;
}();

/// `direction` is 1 to shift the rows left, and -1 to shift them back.
Block SubstituteAndShift(const Block& block, const Table& table, int direction) {
  Block result;
  for (int column = 0; column < COLUMNS; ++column) {
    for (int row = 0; row < ROWS; ++row) {
      // COLUMNS is added because % of a negative number is not positive: column 0, row 3 shifted
      // back gives (0 - 4 + 8) % 8 = 4.
      const int source = (column + direction * ROW_SHIFTS[row] + COLUMNS) % COLUMNS;
      result[column * ROWS + row] = table[block[source * ROWS + row]];
    }
  }
  return result;
}

Block MixColumns(const Block& block, const Column& factors) {
  Block result{};
  for (int top = 0; top < Rijndael::SIZE; top += ROWS) {
    for (int row = 0; row < ROWS; ++row) {
      for (int term = 0; term < ROWS; ++term) {
        result[top + row] ^= Multiply(block[top + (row + term) % ROWS], factors[term]);
      }
    }
  }
  return result;
}

Block NextRoundKey(Block key, Byte roundConstant) {
  Column carried;
  // The last column of the old key, moved up by one byte, goes into the first column of the new
  // one.
  std::ranges::rotate_copy(key.end() - ROWS, key.end() - ROWS + 1, key.end(), carried.begin());
  for (int column = 0; column < COLUMNS; ++column) {
    // True for columns 0 and 4. The substitution at 4 belongs to 256-bit keys, and has no rotation
    // or round constant.
    if (column % (COLUMNS / 2) == 0) {
      for (Byte& byte : carried)
        byte = SUBSTITUTES[byte];
    }
    if (column == 0) carried[0] ^= roundConstant;
    for (int row = 0; row < ROWS; ++row)
      carried[row] = key[column * ROWS + row] ^= carried[row];
  }
  return key;
}

}  // namespace

Block operator^(Block a, const Block& b) {
  for (int index = 0; index < Rijndael::SIZE; ++index)
    a[index] ^= b[index];
  return a;
}

Rijndael::Rijndael(const Block& key) : roundKeys{key} {
  Byte roundConstant = 1;
  for (int round = 1; round <= ROUNDS; ++round) {
    roundKeys[round] = NextRoundKey(roundKeys[round - 1], roundConstant);
    // Doubled in the field: 1, 2, 4 and so on to 128 in round 8, then 0x1b in round 9.
    roundConstant = Multiply(roundConstant, 2);
  }
}

Block Rijndael::Encipher(Block block) const {
  block = block ^ roundKeys[0];
  for (int round = 1; round <= ROUNDS; ++round) {
    block = SubstituteAndShift(block, SUBSTITUTES, 1);
    // The last round does not mix, which is why Decipher skips UNMIX in its first pass.
    if (round < ROUNDS) block = MixColumns(block, MIX);
    block = block ^ roundKeys[round];
  }
  return block;
}

// Undoes Encipher step by step in reverse, with the round keys from 14 down to 0.
Block Rijndael::Decipher(Block block) const {
  for (int round = ROUNDS; round >= 1; --round) {
    block = block ^ roundKeys[round];
    if (round < ROUNDS) block = MixColumns(block, UNMIX);
    block = SubstituteAndShift(block, ORIGINALS, -1);
  }
  return block ^ roundKeys[0];
}

}  // namespace tarvo
