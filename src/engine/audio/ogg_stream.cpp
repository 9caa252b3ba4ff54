/*
 * Lets vorbisfile read a sound from memory through callbacks, and decodes it block by block.
 * Refill leaves pointers into the decoder's own buffers, which Next walks through before it asks
 * for another block.
 */
#include "engine/audio/ogg_stream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>

namespace tarvo {

struct OggStream::Decoder {
  explicit Decoder(std::string_view bytes) : Bytes(bytes) {
    IsOpen = ov_open_callbacks(this, &File, nullptr, 0, {Read, Seek, nullptr, Tell}) == 0;
  }
  // Vorbisfile keeps this object's address as its source, so it must stay where it was built.
  // Moving an OggStream moves only the pointer to it.
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() {
    if (IsOpen) ov_clear(&File);
  }

  static size_t Read(void* buffer, size_t size, size_t count, void* source) {
    auto& self = *static_cast<Decoder*>(source);
    // Copies no more than is left: with 100 bytes, an offset of 90 and 40 wanted, it copies 10.
    // Seek's clamp keeps the offset in the range that `copy` accepts.
    const size_t copied = self.Bytes.copy(static_cast<char*>(buffer), size * count, self.Offset);
    self.Offset += copied;
    return copied / size;
  }

  static int Seek(void* source, ogg_int64_t offset, int whence) {
    auto& self = *static_cast<Decoder*>(source);
    const auto size = static_cast<ogg_int64_t>(self.Bytes.size());
    const ogg_int64_t origin = whence == SEEK_SET ? 0 : whence == SEEK_END ? size : Tell(source);
    self.Offset = static_cast<size_t>(std::clamp<ogg_int64_t>(origin + offset, 0, size));
    return 0;
  }

  static long Tell(void* source) { return static_cast<long>(static_cast<Decoder*>(source)->Offset); }

  std::string_view Bytes;
  size_t Offset = 0;
  OggVorbis_File File{};
  bool IsOpen = false;
};

OggStream::OggStream(std::string_view bytes, bool loops)
    : decoder(std::make_unique<Decoder>(bytes)), loops(loops) {}

OggStream::OggStream(OggStream&&) noexcept = default;
OggStream::~OggStream() = default;

bool OggStream::Refill() {
  constexpr int BLOCK_FRAMES = 1024;
  if (!decoder->IsOpen) return false;

  float** channels = nullptr;
  long frames = ov_read_float(&decoder->File, &channels, BLOCK_FRAMES, nullptr);
  // Zero means the end. A loop rewinds and tries just once more, so an empty sound ends instead of
  // spinning here.
  if (frames == 0 && loops && ov_pcm_seek(&decoder->File, 0) == 0) {
    frames = ov_read_float(&decoder->File, &channels, BLOCK_FRAMES, nullptr);
  }
  if (frames <= 0) return false;

  left = channels[0];
  // A mono sound plays its one channel in both ears; channels after the second are not used.
  right = channels[ov_info(&decoder->File, -1)->channels > 1 ? 1 : 0];
  position = 0;
  available = static_cast<int>(frames);
  return true;
}

}  // namespace tarvo
