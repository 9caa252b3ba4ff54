#pragma once

#include <cstdint>

namespace tarvo {

/// Owns one OpenGL object. It reads as absent before `Create` and once the context that made it is gone, so
/// its owner can exist without a context and makes it again in the next one.
class GlObject {
 public:
  enum class Kind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };

  explicit GlObject(Kind objectKind) : kind(objectKind) {}
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  ~GlObject() { Reset(); }

  explicit operator bool() const { return name != 0 && context == currentContext; }
  unsigned Name() const { return name; }
  /// Replaces the object with a new one and returns its name.
  unsigned Create();
  void Reset();

  /// Forgets every object made so far: their context is about to be destroyed.
  static void AbandonAll() { ++currentContext; }

 private:
  static inline std::uint32_t currentContext = 0;

  Kind kind;
  unsigned name = 0;
  std::uint32_t context = 0;
};

}  // namespace tarvo
