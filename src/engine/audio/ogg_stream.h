// Decodes Ogg Vorbis bytes one stereo frame at a time. The bytes must outlive it.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string_view>

namespace tarvo {

class OggStream {
 public:
  OggStream(std::string_view bytes, bool loops);
  OggStream(OggStream&&) noexcept;
  ~OggStream();

  /// The next frame as (left, right); none at the end, and for bytes that are not a sound.
  std::optional<glm::vec2> Next() {
    if (position == available && !Refill()) return std::nullopt;
    const int index = position++;
    return glm::vec2(left[index], right[index]);
  }

 private:
  struct Decoder;

  bool Refill();

  std::unique_ptr<Decoder> decoder;
  bool loops;
  const float* left = nullptr;
  const float* right = nullptr;
  int position = 0;
  int available = 0;
};

}  // namespace tarvo
