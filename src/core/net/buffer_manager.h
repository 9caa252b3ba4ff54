#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tarvocore {

/// Lends equal slices of one array, allocated once, as a server's receive buffers. Its owner does the
/// locking.
class BufferManager {
 public:
  BufferManager(size_t totalBytes, size_t bufferSize);

  /// Points `buffer` at a free slice, the one freed last if there is any. False when all are in use.
  bool SetBuffer(std::span<uint8_t>& buffer);

  /// Takes the slice back and leaves `buffer` empty.
  void FreeBuffer(std::span<uint8_t>& buffer);

 private:
  size_t m_numBytes;
  size_t m_bufferSize;
  std::unique_ptr<uint8_t[]> m_buffer;
  std::vector<size_t> m_freeIndexPool;
  size_t m_currentIndex = 0;
};

}  // namespace tarvocore
