// The two assets that are nothing but the contents of a file.
#pragma once

#include "engine/assets/asset.h"

namespace tarvo {

/// UTF-8 text: credits, shaders, configuration.
class TextAsset : public Asset {
 public:
  static constexpr std::string_view KIND = "text";

  static std::shared_ptr<TextAsset> Decode(const AssetData& data) {
    auto asset = std::make_shared<TextAsset>();
    asset->Text = data.Bytes;
    return asset;
  }

  std::string Text;
};

/// Bytes that their user interprets: sound banks.
class BytesAsset : public Asset {
 public:
  static constexpr std::string_view KIND = "bytes";

  static std::shared_ptr<BytesAsset> Decode(const AssetData& data) {
    auto asset = std::make_shared<BytesAsset>();
    asset->Bytes = data.Bytes;
    return asset;
  }

  std::string Bytes;
};

}  // namespace tarvo
