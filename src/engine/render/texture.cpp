#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include "base/log.h"
#include "engine/render/picture.h"

namespace tarvo {
namespace {

/// Smaller levels would mix the neighbours of an atlas.
constexpr int LAST_MIP_LEVEL = 3;

std::size_t BytesPerPixel(Texture::Format format) {
  return format == Texture::Format::Rgba ? 4 : 1;
}

void Premultiply(std::vector<std::uint8_t>& rgba) {
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    for (std::size_t channel = i; channel < i + 3; ++channel) {
      rgba[channel] = static_cast<std::uint8_t>((rgba[channel] * alpha + 127) / 255);
    }
  }
}

}  // namespace

Texture::Texture(int textureWidth, int textureHeight)
    : width(std::max(textureWidth, 1)), height(std::max(textureHeight, 1)) {}

std::shared_ptr<Texture> Texture::Decode(const AssetData& data) {
  const ImageInfo info = ImageInfo::Decode(data);
  auto texture = std::make_shared<Texture>(info.Width, info.Height);
  texture->repeats = info.Repeat;
  texture->png = data.Bytes;
  return texture;
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, Format format,
                                             std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<Texture>(width, height);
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
  wrapIsStale = true;
}

std::size_t Texture::MemorySize() const {
  const std::size_t topLevel = BytesPerPixel(format) * width * height;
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

std::vector<std::uint8_t> Texture::SourcePixels() const {
  if (!pixels.empty()) return pixels;
  try {
    ImageData image = ImageData::FromPng(png);
    if (image.Width == width && image.Height == height) return std::move(image.Pixels);
    Log::Error("Texture {} does not have the size it declares", Name());
  } catch (const AssetError& error) {
    Log::Error("Texture {} cannot be drawn: {}", Name(), error.what());
  }
  return std::vector<std::uint8_t>(BytesPerPixel(format) * width * height);
}

void Texture::Upload() const {
  std::vector<std::uint8_t> rows = SourcePixels();
  FlipRows(rows, height);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format == Format::OneChannel) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, rows.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return;
  }
  Premultiply(rows);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, LAST_MIP_LEVEL);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Blending two levels costs a software renderer half as much again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

}  // namespace tarvo
