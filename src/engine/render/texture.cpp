/*
 * Turns pictures into OpenGL textures in two steps, so that decoding can happen away from the
 * drawing thread. `Decode` keeps the PNG bytes and posts a task that decodes, flips, premultiplies
 * and shrinks them; textures made from pixels go through the same preparation at their first
 * `Bind`. That first `Bind` creates the device object and calls `Upload`, which takes the prepared
 * levels, waiting or decoding on the spot if need be. GL calls are made only from `Bind` and
 * `Upload`, so the rest needs no graphics context.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <thread>

#include "base/log.h"
#include "base/worker_pool.h"
#include "engine/render/picture.h"

namespace tarvo {
namespace {

/// Smaller levels would mix the neighbours of an atlas.
constexpr int LAST_MIP_LEVEL = 3;
/// More pictures than a screen and an arena hold; the rest are decoded when first drawn.
constexpr std::size_t MAX_QUEUED_PICTURES = 512;

/// Decodes pictures beside the frame loop, so that the frame which first draws one only hands it over.
WorkerPool& Preparers() {
  // A quarter of the hardware threads, from one to four: 8 give 2. An unknown count is reported as
  // 0 and gives 1.
  static WorkerPool pool("a picture decoding thread",
                         static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 4, 1U, 4U)),
                         MAX_QUEUED_PICTURES);
  return pool;
}

std::size_t BytesPerPixel(Texture::Format format) {
  return format == Texture::Format::Rgba ? 4 : 1;
}

void Premultiply(std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    for (std::size_t channel = i; channel < i + 3; ++channel) {
      // Adding 127 rounds to the nearest value: 200 at alpha 128 is 25727 / 255 = 100. Alpha 255
      // leaves the colour as it was.
      rgba[channel] = static_cast<std::uint8_t>((rgba[channel] * alpha + 127) / 255);
    }
  }
}

/// The next smaller level of premultiplied RGBA, each pixel the mean of the two by two it covers; a side of
/// one pixel stays one. Made here, because the software renderer compiles code for the mipmaps that it makes
/// itself, which costs more than decoding a large picture.
std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rgba, int width, int height) {
  const int halfWidth = std::max(width / 2, 1);
  const int halfHeight = std::max(height / 2, 1);
  std::vector<std::uint8_t> half(std::size_t{4} * halfWidth * halfHeight);
  const auto at = [&](int x, int y, int channel) -> unsigned {
    // Clamping matters for a side of one pixel, where 2 * x + 1 would lie outside and the only
    // pixel counts twice. An odd side loses its last line: 5 pixels become 2, made from the first
    // 4.
    return rgba[(std::size_t{4} * (std::min(y, height - 1) * width + std::min(x, width - 1))) + channel];
  };
  for (int y = 0; y < halfHeight; ++y) {
    for (int x = 0; x < halfWidth; ++x) {
      for (int channel = 0; channel < 4; ++channel) {
        const unsigned sum = at(2 * x, 2 * y, channel) + at(2 * x + 1, 2 * y, channel) +
                             at(2 * x, 2 * y + 1, channel) + at(2 * x + 1, 2 * y + 1, channel);
        half[std::size_t{4} * (y * halfWidth + x) + channel] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
    }
  }
  return half;
}

}  // namespace

Texture::Texture(int textureWidth, int textureHeight)
    : width(std::max(textureWidth, 1)), height(std::max(textureHeight, 1)) {}

std::shared_ptr<Texture> Texture::Decode(const AssetData& data) {
  const ImageInfo info = ImageInfo::Decode(data);
  auto texture = std::make_shared<Texture>(info.Width, info.Height);
  texture->repeats = info.Repeat;
  // Shared with the decoding task, which may outlive the texture.
  texture->png = std::make_shared<const std::string>(data.Bytes);
  texture->StartPreparing();
  return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, Format format,
                                             std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<Texture>(width, height);
  // Compares with the clamped size, so 0 x 0 with no bytes throws: one pixel is expected.
  if (pixels.size() != BytesPerPixel(format) * texture->width * texture->height) {
    throw std::invalid_argument(
        fmt::format("{} bytes are not a texture of {} x {}", pixels.size(), width, height));
  }
  texture->format = format;
  texture->pixels = std::move(pixels);
  return texture;
}

std::shared_ptr<Texture> Texture::FromPng(std::string_view bytes) {
  ImageData image = ImageData::FromPng(bytes);
  return FromPixels(image.Width, image.Height, Format::Rgba, std::move(image.Pixels));
}

const std::shared_ptr<Texture>& Texture::White() {
  static const auto white = FromPixels(1, 1, Format::Rgba, {255, 255, 255, 255});
  return white;
}

void Texture::SetRepeats(bool value) {
  repeats = value;
  // Only marks the change, as the wrap mode can be set only on a bound texture; the next `Bind`
  // applies it.
  wrapIsStale = true;
}

std::size_t Texture::MemorySize() const {
  const std::size_t topLevel = BytesPerPixel(format) * width * height;
  // Each level has a quarter of the bytes of the one before, so a whole chain approaches 4/3 of
  // the top level. Stopping at level 3 makes this slightly high: 256 x 256 takes 348160 bytes and
  // is counted as 349525.
  return format == Format::Rgba ? topLevel * 4 / 3 : topLevel;
}

void Texture::Bind() const {
  if (object) {
    glBindTexture(GL_TEXTURE_2D, object.Name());
  } else {
    glBindTexture(GL_TEXTURE_2D, object.Create());
    Upload();
    wrapIsStale = true;
  }
  if (std::exchange(wrapIsStale, false)) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  }
}

Texture::Levels Texture::PrepareLevels(std::vector<std::uint8_t> rows, int width, int height, Format format) {
  // OpenGL takes the bottom row first, while pixels arrive with the top one first.
  FlipRows(rows, height);
  Levels levels;
  // Must come before the halving: averaging straight colours would let the hidden colour of
  // transparent pixels bleed into the edges of smaller levels.
  if (format == Format::Rgba) Premultiply(rows);
  levels.Each.push_back({{width, height}, std::move(rows)});
  if (format != Format::Rgba) return levels;
  // Ends early at one pixel: 4 x 4 gives levels of 4, 2 and 1.
  for (int level = 1; level <= LAST_MIP_LEVEL && (width > 1 || height > 1); ++level) {
    std::vector<std::uint8_t> half = HalveRgba(levels.Each.back().Pixels, width, height);
    width = std::max(width / 2, 1);
    height = std::max(height / 2, 1);
    levels.Each.push_back({{width, height}, std::move(half)});
  }
  return levels;
}

Texture::Levels Texture::PrepareFromPng(const std::string& png, int width, int height) {
  try {
    ImageData image = ImageData::FromPng(png);
    if (image.Width != width || image.Height != height)
      return {.Error = "it does not have the size it declares"};
    return PrepareLevels(std::move(image.Pixels), width, height, Format::Rgba);
  } catch (const AssetError& error) {
    // Returned as a value, so that the thread which draws the texture logs it with the texture's
    // name.
    return {.Error = error.what()};
  }
}

void Texture::StartPreparing() {
  // A packaged task can only be moved; the shared pointer lets a copyable lambda hold it. It
  // captures values rather than `this`, so the texture may go while the task waits or runs.
  auto task = std::make_shared<std::packaged_task<Levels()>>(
      [png = png, width = width, height = height] { return PrepareFromPng(*png, width, height); });
  std::future<Levels> levels = task->get_future();
  // With the queue full, the first drawing decodes it.
  if (Preparers().TryPost([task] { (*task)(); })) prepared = std::move(levels);
}

Texture::Levels Texture::TakeLevels() const {
  if (!png) return PrepareLevels(pixels, width, height, format);
  // `get` waits for the task and empties the future, so a later call would decode the PNG again.
  Levels levels = prepared.valid() ? prepared.get() : PrepareFromPng(*png, width, height);
  if (levels.Error.empty()) return levels;
  Log::Error("Texture {} cannot be drawn: {}", Name(), levels.Error);
  // Zeros are transparent black, so the failed picture draws as nothing and, once uploaded, is not
  // tried again at each `Bind`.
  return PrepareLevels(std::vector<std::uint8_t>(BytesPerPixel(format) * width * height), width, height,
                       format);
}

void Texture::Upload() const {
  const Levels levels = TakeLevels();
  const bool isRgba = format == Format::Rgba;
  // Rows are tightly packed. With the default alignment of 4, a one-channel row of 3 bytes would
  // be read as 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The chain may stop before one pixel; without this limit OpenGL would treat it as incomplete
  // when sampling mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels.Each.size()) - 1);
  for (std::size_t level = 0; level < levels.Each.size(); ++level) {
    const auto& [size, pixels] = levels.Each[level];
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), isRgba ? GL_RGBA8 : GL_R8, size.x, size.y, 0,
                 isRgba ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE, pixels.data());
  }
  // Blending two levels costs a software renderer half as much again. A distance field has one level.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, isRgba ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
}

}  // namespace tarvo
