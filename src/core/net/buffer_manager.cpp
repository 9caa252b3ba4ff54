#include "core/net/buffer_manager.h"

#include <utility>

namespace tarvocore {

// The array is left untouched, so that spare capacity costs address space but no memory.
BufferManager::BufferManager(size_t totalBytes, size_t bufferSize)
    : m_numBytes(totalBytes),
      m_bufferSize(bufferSize),
      m_buffer(std::make_unique_for_overwrite<uint8_t[]>(totalBytes)) {}

bool BufferManager::SetBuffer(std::span<uint8_t>& buffer) {
  if (m_freeIndexPool.empty()) {
    if (m_currentIndex + m_bufferSize > m_numBytes) return false;
    m_freeIndexPool.push_back(std::exchange(m_currentIndex, m_currentIndex + m_bufferSize));
  }
  buffer = {m_buffer.get() + m_freeIndexPool.back(), m_bufferSize};
  m_freeIndexPool.pop_back();
  return true;
}

void BufferManager::FreeBuffer(std::span<uint8_t>& buffer) {
  m_freeIndexPool.push_back(buffer.data() - m_buffer.get());
  buffer = {};
}

}  // namespace tarvocore
