#pragma once

#include <array>
#include <cstdint>

namespace tarvo {

/// The Rijndael cipher with blocks and keys of 256 bits. AES has only 128-bit blocks, so no library has it.
class Rijndael {
 public:
  static constexpr int SIZE = 32;
  using Block = std::array<std::uint8_t, SIZE>;

  explicit Rijndael(const Block& key);

  Block Encipher(Block block) const;
  Block Decipher(Block block) const;

 private:
  static constexpr int ROUNDS = 14;

  std::array<Block, ROUNDS + 1> roundKeys;
};

Rijndael::Block operator^(Rijndael::Block a, const Rijndael::Block& b);

}  // namespace tarvo
