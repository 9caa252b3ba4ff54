#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/handle.h"

namespace tarvo {

class Node;
class Sprite;

/// The shop finds its chests' templates and its pictures by the items' icon names.
namespace ShopAssets {

/// The template whose node has that name; empty when none has.
Handle<Node> FindNamed(const std::vector<Handle<Node>>& templates, std::string_view name);
/// The place of the sprite of that name, its folders aside; -1 when there is none.
int FindNamed(const std::vector<std::shared_ptr<Sprite>>& sprites, std::string_view name);

}  // namespace ShopAssets
}  // namespace tarvo
