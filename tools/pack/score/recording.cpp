/*
 * Mixes, measures and trims stereo frames, and encodes them as Ogg Vorbis. Mixing grows the
 * recording as needed, while wrapping and trimming settle its final length. Loudness and Peak only
 * measure; the caller turns their results into a gain for Scale. ToOgg feeds the frames block by
 * block through an OggEncoder, which collects finished pages in Bytes. There the headers have to
 * come first and an empty block last.
 */
#include "pack/score/recording.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace tarvo {
namespace {

constexpr double LOUDNESS_WINDOW_SECONDS = 0.08;
constexpr float LOUDNESS_GATE = 0.1f;  // Windows this much quieter than the loudest count as pauses.
constexpr double LOUDNESS_PERCENTILE = 0.85;

constexpr float INAUDIBLE = 0.0005f;
constexpr double TAIL_FADE_SECONDS = 0.02;

float PeakOf(glm::vec2 frame) {
  return std::max(std::abs(frame.x), std::abs(frame.y));
}

class OggEncoder {
 public:
  // Each libvorbis object is built on the one before it, so the order matters, and the headers go
  // out before sound can be written.
  explicit OggEncoder(int channels) : channels(channels) {
    constexpr float QUALITY = 0.5f;
    constexpr int SERIAL_NUMBER = 1;  // Fixed, so that the bytes are.
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, SAMPLE_RATE, QUALITY) != 0) {
      throw std::runtime_error("cannot start the sound encoder");
    }
    vorbis_analysis_init(&state, &info);
    vorbis_block_init(&state, &block);
    ogg_stream_init(&stream, SERIAL_NUMBER);
    WriteHeaders();
  }
  OggEncoder(const OggEncoder&) = delete;
  OggEncoder& operator=(const OggEncoder&) = delete;

  ~OggEncoder() {
    // Torn down in the reverse order of setup, since the later objects refer to the earlier ones.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&state);
    vorbis_info_clear(&info);
  }

  /// No frames mark the end.
  void Write(std::span<const glm::vec2> frames) {
    float** buffer = vorbis_analysis_buffer(&state, static_cast<int>(frames.size()));
    for (int channel = 0; channel < channels; ++channel) {
      for (size_t i = 0; i < frames.size(); ++i)
        buffer[channel][i] = frames[i][channel];
    }
    // A count of 0 tells libvorbis that the sound is over, so that it encodes what it still holds
    // and marks the last packet.
    vorbis_analysis_wrote(&state, static_cast<int>(frames.size()));

    for (ogg_packet packet; vorbis_analysis_blockout(&state, &block) == 1;) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&state, &packet))
        ogg_stream_packetin(&stream, &packet);
    }
    // Ordinary writes take only pages that are ready; the last one forces out the rest, however
    // short.
    TakePages(frames.empty() ? ogg_stream_flush : ogg_stream_pageout);
  }

  std::string Bytes;

 private:
  void WriteHeaders() {
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    ogg_packet headers[3];
    vorbis_analysis_headerout(&state, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers)
      ogg_stream_packetin(&stream, &header);
    vorbis_comment_clear(&comment);
    // Flushed so that the sound starts on a fresh page, as Vorbis in Ogg requires.
    TakePages(ogg_stream_flush);
  }

  void TakePages(int (*next)(ogg_stream_state*, ogg_page*)) {
    for (ogg_page page; next(&stream, &page) != 0;) {
      Bytes.append(page.header, page.header + page.header_len);
      Bytes.append(page.body, page.body + page.body_len);
    }
  }

  int channels;
  vorbis_info info;
  vorbis_dsp_state state;
  vorbis_block block;
  ogg_stream_state stream;
};

}  // namespace

void Recording::Extend(size_t frames) {
  if (Frames.size() < frames) Frames.resize(frames, glm::vec2(0));
}

void Recording::Add(const Recording& other, glm::vec2 gain) {
  Extend(other.Frames.size());
  for (size_t i = 0; i < other.Frames.size(); ++i)
    Frames[i] += other.Frames[i] * gain;
}

void Recording::Scale(float gain) {
  for (glm::vec2& frame : Frames)
    frame *= gain;
}

// Needs at least one frame to wrap into. A tail longer than the loop goes around more than once:
// with 100 frames, frame 250 lands on frame 50. A shorter recording is padded with silence.
void Recording::WrapInto(size_t frames) {
  for (size_t i = frames; i < Frames.size(); ++i)
    Frames[i % frames] += Frames[i];
  Frames.resize(frames, glm::vec2(0));
}

void Recording::TrimTail() {
  const size_t fade = FramesIn(TAIL_FADE_SECONDS);
  size_t audible = Frames.size();
  while (audible > 0 && PeakOf(Frames[audible - 1]) < INAUDIBLE)
    --audible;
  // The fade lies after the last audible frame, over the faint remainder or added zeros, and its
  // final frame is multiplied by 0.
  Frames.resize(audible + fade, glm::vec2(0));
  for (size_t i = 0; i < fade; ++i)
    Frames[Frames.size() - 1 - i] *= static_cast<float>(i) / fade;
}

float Recording::Peak() const {
  float peak = 0;
  for (const glm::vec2 frame : Frames)
    peak = std::max(peak, PeakOf(frame));
  return peak;
}

float Recording::Loudness() const {
  const size_t window = FramesIn(LOUDNESS_WINDOW_SECONDS);
  // One more window than fit whole, so that leftover frames have a place and an empty recording
  // still has one level, 0.
  std::vector<float> levels(Frames.size() / window + 1);
  for (size_t i = 0; i < Frames.size(); ++i)
    levels[i / window] += glm::dot(Frames[i], Frames[i]);
  // Twice the window, because each dot product sums the squares of both channels.
  for (float& level : levels)
    level = std::sqrt(level / (2 * window));

  std::ranges::sort(levels);
  // The loudest level passes its own gate, so at least one is left.
  levels.erase(levels.begin(), std::ranges::lower_bound(levels, levels.back() * LOUDNESS_GATE));
  // Of 10 levels this picks index 8, the second loudest, so one short burst does not decide the
  // result.
  return levels[static_cast<size_t>(levels.size() * LOUDNESS_PERCENTILE)];
}

std::string Recording::ToOgg() const {
  constexpr size_t BLOCK_FRAMES = 4096;
  // A single differing frame makes it stereo; an empty recording counts as mono.
  const bool mono = std::ranges::all_of(Frames, [](glm::vec2 frame) { return frame.x == frame.y; });
  OggEncoder encoder(mono ? 1 : 2);
  for (size_t start = 0; start < Frames.size(); start += BLOCK_FRAMES) {
    encoder.Write(std::span(Frames).subspan(start, std::min(BLOCK_FRAMES, Frames.size() - start)));
  }
  encoder.Write({});
  return std::move(encoder.Bytes);
}

}  // namespace tarvo
