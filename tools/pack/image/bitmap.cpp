/*
 * Draws SVG documents with librsvg and cairo straight into the memory of a Bitmap, then turns
 * cairo's pixels into the straight RGBA that the rest of the code expects. EmitTexture encodes a
 * Bitmap as PNG and emits it with its size as metadata. EmitPicture first bleeds the edges, then
 * emits the texture and a sprite that refers to it by path.
 */
#include "pack/image/bitmap.h"

#include <librsvg/rsvg.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace tarvo {
namespace {

constexpr int CHANNELS = 4;
constexpr int ALPHA = 3;
constexpr int OPAQUE = 255;

// Far enough for the first two halvings of a texture.
constexpr int BLEED_PIXELS = 4;

// Takes over the error and frees it; the exception copies the message before that.
[[noreturn]] void Throw(GError* error) {
  const std::unique_ptr<GError, decltype(&g_error_free)> owned(error, g_error_free);
  throw std::runtime_error(error->message);
}

// Falls back on the viewBox when the document's own size cannot be turned into pixels, as with a
// width in percent.
glm::dvec2 DocumentSize(RsvgHandle* svg) {
  glm::dvec2 size;
  if (rsvg_handle_get_intrinsic_size_in_pixels(svg, &size.x, &size.y)) return size;
  gboolean hasViewBox = false;
  RsvgRectangle viewBox;
  rsvg_handle_get_intrinsic_dimensions(svg, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
  if (!hasViewBox) throw std::runtime_error("<svg> needs a viewBox, or a width and a height");
  return {viewBox.width, viewBox.height};
}

/// The drawing library leaves premultiplied ARGB words.
void ToStraightRgba(Bitmap& bitmap) {
  for (size_t i = 0; i < bitmap.Pixels.size(); i += CHANNELS) {
    uint8_t* pixel = &bitmap.Pixels[i];
    uint32_t word = 0;
    // The word has to be read whole before its bytes are overwritten in another order. Shifts by
    // 16, 8 and 0 then pick red, green and blue on any byte order.
    std::memcpy(&word, pixel, sizeof word);
    const uint32_t alpha = word >> 24;
    for (int channel = 0; channel < ALPHA; ++channel) {
      const uint32_t value = (word >> (16 - 8 * channel)) & 0xFF;
      // Divides the alpha out again, rounding to nearest: 64 at alpha 128 gives (64 * 255 + 64) /
      // 128 = 128. Clear pixels become black, which also avoids a division by zero.
      pixel[channel] = alpha == 0 ? 0 : std::min<uint32_t>((value * OPAQUE + alpha / 2) / alpha, OPAQUE);
    }
    pixel[ALPHA] = alpha;
  }
}

}  // namespace

void Bitmap::BleedEdges() {
  std::vector<uint8_t> coloured(Pixels.size() / CHANNELS);
  for (size_t i = 0; i < coloured.size(); ++i)
    coloured[i] = Pixels[i * CHANNELS + ALPHA] > 0;

  for (int pass = 0; pass < BLEED_PIXELS; ++pass) {
    // Each pass takes colours only from pixels coloured before it began, so colour moves one pixel
    // per pass whatever the scan order.
    const std::vector<uint8_t> before = coloured;
    const auto takeColour = [&](int x, int y, int fromX, int fromY) {
      if (fromX < 0 || fromY < 0 || fromX >= Width || fromY >= Height || !before[fromY * Width + fromX])
        return;
      // Copies the three colours but not the alpha, so the pixel stays clear. Where several
      // neighbours have colour, the last call below wins.
      std::copy_n(At(fromX, fromY), ALPHA, At(x, y));
      coloured[y * Width + x] = true;
    };
    for (int y = 0; y < Height; ++y) {
      for (int x = 0; x < Width; ++x) {
        if (before[y * Width + x]) continue;
        takeColour(x, y, x - 1, y);
        takeColour(x, y, x + 1, y);
        takeColour(x, y, x, y - 1);
        takeColour(x, y, x, y + 1);
      }
    }
  }
}

std::string Bitmap::ToPng() const {
  std::string png;
  const auto append = [](void* target, void* bytes, int size) {
    static_cast<std::string*>(target)->append(static_cast<const char*>(bytes), size);
  };
  if (!stbi_write_png_to_func(append, &png, Width, Height, CHANNELS, Pixels.data(), 0)) {
    throw std::runtime_error("cannot encode the picture");
  }
  return png;
}

Bitmap RenderSvg(std::string_view document, float scale) {
  GError* error = nullptr;
  const std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> svg(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(document.data()), document.size(), &error),
      g_object_unref);
  if (!svg) Throw(error);

  const glm::dvec2 units = DocumentSize(svg.get());
  // A picture has whole pixels, so the size is rounded and the drawing stretched to fit: 10.4
  // units at scale 1 become 10 pixels, and cairo scales by 10 / 10.4.
  const glm::dvec2 size = glm::round(units * static_cast<double>(scale));
  if (std::min(size.x, size.y) < 1 || std::max(size.x, size.y) > Bitmap::MAX_SIZE) {
    throw std::runtime_error(
        fmt::format("is {} by {} pixels; a side must be from 1 to {}", size.x, size.y, Bitmap::MAX_SIZE));
  }

  Bitmap bitmap(static_cast<int>(size.x), static_cast<int>(size.y));
  // The surface draws into the vector's own memory, so `bitmap.Pixels` must not be resized while
  // it is in use.
  const std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create_for_data(bitmap.Pixels.data(), CAIRO_FORMAT_ARGB32, bitmap.Width,
                                          bitmap.Height, bitmap.Width * CHANNELS),
      cairo_surface_destroy);
  const std::unique_ptr<cairo_t, decltype(&cairo_destroy)> canvas(cairo_create(surface.get()), cairo_destroy);
  cairo_scale(canvas.get(), size.x / units.x, size.y / units.y);
  const RsvgRectangle viewport{0, 0, units.x, units.y};
  if (!rsvg_handle_render_document(svg.get(), canvas.get(), &viewport, &error)) Throw(error);
  // Cairo may hold back drawing until a flush, so the pixels may be read directly only after this.
  cairo_surface_flush(surface.get());
  ToStraightRgba(bitmap);
  return bitmap;
}

void EmitTexture(Conversion& conversion, const Bitmap& bitmap, EmitOptions options, bool repeat) {
  options.Extension = ".png";
  options.Meta = ToJson(ImageInfo{bitmap.Width, bitmap.Height, repeat}).Dump();
  conversion.Emit(ImageInfo::KIND, bitmap.ToPng(), std::move(options));
}

void EmitPicture(Conversion& conversion, Bitmap bitmap, EmitOptions options, SpriteData sprite, bool repeat) {
  bitmap.BleedEdges();
  // Passes a copy of the options, so the texture's extension and metadata do not reach the sprite
  // emitted below.
  EmitTexture(conversion, bitmap, options, repeat);

  // Without a path of its own the texture takes the asset's path, and the sprite must name the
  // same one.
  sprite.Texture = options.Path.empty() ? conversion.AssetPath() : options.Path;
  sprite.Rect = {0, 0, bitmap.Width, bitmap.Height};
  if (sprite.Size == glm::vec2(0)) sprite.Size = {bitmap.Width, bitmap.Height};
  options.Extension = ".json";
  conversion.Emit(SpriteData::KIND, sprite.Encode(), std::move(options));
}

}  // namespace tarvo
