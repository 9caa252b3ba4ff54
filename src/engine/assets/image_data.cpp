/*
 * Decodes packed textures and sprites. A texture is split in two: its pixels come from the PNG
 * bytes, and its description from the JSON in Meta, which can be read without touching the pixels.
 * A sprite is a single JSON object whose vectors are stored as arrays.
 */
#include "engine/assets/image_data.h"

#include <stb_image.h>

#include <memory>

namespace tarvo {
namespace {

constexpr int CHANNELS = 4;

template <int Size>
Json WriteVector(const glm::vec<Size, float>& vector) {
  Json array = Json::Array();
  for (int i = 0; i < Size; ++i)
    array.Push(vector[i]);
  return array;
}

template <int Size>
void ReadVector(glm::vec<Size, float>& vector, const Json& array) {
  for (int i = 0; i < Size; ++i)
    vector[i] = array.At(static_cast<size_t>(i)).AsFloat();
}

}  // namespace

ImageInfo ImageInfo::Decode(const AssetData& data) {
  return FromJson<ImageInfo>(Json::Parse(data.Meta));
}

void ImageInfo::Describe(Fields& fields) {
  fields.Required("width", Width);
  fields.Required("height", Height);
  fields.Optional("repeat", Repeat);
}

ImageData ImageData::Decode(const AssetData& data) {
  ImageData image = FromPng(data.Bytes);
  // Only Repeat is taken from the description; width and height stay as the PNG gave them, so they
  // match the pixels.
  image.Repeat = ImageInfo::Decode(data).Repeat;
  return image;
}

ImageData ImageData::FromPng(std::string_view bytes) {
  ImageData image;
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                            &image.Width, &image.Height, nullptr, CHANNELS),
      stbi_image_free);
  if (!pixels) throw AssetError(fmt::format("not a picture: {}", stbi_failure_reason()));
  // Four channels were requested whatever the file holds, so 2 by 3 pixels take 4 * 2 * 3 = 24
  // bytes. Starting with a size_t keeps the product out of int arithmetic.
  image.Pixels.assign(pixels.get(), pixels.get() + size_t{CHANNELS} * image.Width * image.Height);
  return image;
}

SpriteData SpriteData::Decode(const AssetData& data) {
  const Json json = Json::Parse(data.Bytes);
  SpriteData sprite{.Texture = json.At("texture").AsString()};
  ReadVector(sprite.Rect, json.At("rect"));
  ReadVector(sprite.Size, json.At("size"));
  ReadVector(sprite.Border, json.At("border"));
  ReadVector(sprite.Pivot, json.At("pivot"));
  return sprite;
}

// Keys and element order have to match what Decode reads.
std::string SpriteData::Encode() const {
  return Json::Object({{"texture", Texture},
                       {"rect", WriteVector(Rect)},
                       {"size", WriteVector(Size)},
                       {"border", WriteVector(Border)},
                       {"pivot", WriteVector(Pivot)}})
      .Dump();
}

}  // namespace tarvo
