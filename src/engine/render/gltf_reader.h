#pragma once

#include <memory>
#include <string_view>

namespace tarvo {

class Model;

/// Reads a binary glTF file, or a text one with embedded data. It never opens another file, and checks every
/// index and range, because models arrive in downloaded packages. Throws `AssetError`.
std::shared_ptr<Model> ReadGltf(std::string_view bytes);

}  // namespace tarvo
