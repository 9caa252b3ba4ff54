#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/counted.h"
#include "engine/render/gl/gl_object.h"
#include "engine/scene/maths.h"

namespace tarvo {

/// A picture that shaders sample. A picture that comes as a file is decoded on another thread as soon as it
/// is loaded; its pixels reach the device when it is first drawn. Shaders see colour premultiplied by alpha.
class Texture : public Asset, public Counted<Texture> {
 public:
  static constexpr std::string_view KIND = "texture";

  enum class Format {
    Rgba,        ///< Four bytes a pixel, straight alpha.
    OneChannel,  ///< One byte a pixel, read as red: distance fields.
  };

  static std::shared_ptr<Texture> Decode(const AssetData& data);
  /// From rows of pixels, the top one first. Throws when their number does not fit the size.
  static std::shared_ptr<Texture> FromPixels(int width, int height, Format format,
                                             std::vector<std::uint8_t> pixels);
  /// Throws `AssetError` for bytes that are not a picture.
  static std::shared_ptr<Texture> FromPng(std::string_view bytes);
  static const std::shared_ptr<Texture>& White();

  Texture(int textureWidth, int textureHeight);

  int Width() const { return width; }
  int Height() const { return height; }
  Vec2 Size() const { return {width, height}; }
  /// Tiles, rather than clamping at its edges.
  bool Repeats() const { return repeats; }
  void SetRepeats(bool value);

  /// What it takes on the graphics device, in bytes.
  virtual std::size_t MemorySize() const;

  /// For the renderer: makes this the texture of the active unit.
  void Bind() const;

 protected:
  /// Gives the bound texture object its storage and filter.
  virtual void Upload() const;

  mutable GlObject object{GlObject::Kind::Texture};

 private:
  /// What a picture's first drawing hands to the device: its levels, the largest first, or an error.
  struct Levels {
    struct Level {
      IVec2 Size;
      std::vector<std::uint8_t> Pixels;
    };
    std::vector<Level> Each;
    std::string Error;
  };

  static Levels PrepareLevels(std::vector<std::uint8_t> rows, int width, int height, Format format);
  static Levels PrepareFromPng(const std::string& png, int width, int height);
  void StartPreparing();
  /// The prepared levels, waiting for them when they are not ready; blank ones, after a logged error.
  Levels TakeLevels() const;

  int width;
  int height;
  Format format = Format::Rgba;
  bool repeats = false;
  mutable bool wrapIsStale = true;
  std::shared_ptr<const std::string> png;  // Either this or the pixels.
  std::vector<std::uint8_t> pixels;
  mutable std::future<Levels> prepared;
};

}  // namespace tarvo
