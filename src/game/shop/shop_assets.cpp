/*
 * Searches the shop's templates and sprites by name, passing over empty entries and taking the
 * first match.
 */
#include "game/shop/shop_assets.h"

#include "engine/render/sprite.h"
#include "engine/scene/node.h"

namespace tarvo {

Handle<Node> ShopAssets::FindNamed(const std::vector<Handle<Node>>& templates, std::string_view name) {
  const auto found =
      std::ranges::find_if(templates, [&](const Handle<Node>& node) { return node && node->Name() == name; });
  return found == templates.end() ? Handle<Node>() : *found;
}

int ShopAssets::FindNamed(const std::vector<std::shared_ptr<Sprite>>& sprites, std::string_view name) {
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    if (!sprites[i]) continue;
    const std::string full = sprites[i]->Name();
    const auto slash = full.find_last_of('/');
    // The comparison starts after the last slash: in "icons/shop/gacha_mini" that is at 10, so
    // "gacha_mini" is compared from 11 on.
    if (std::string_view(full).substr(slash == std::string::npos ? 0 : slash + 1) == name)
      return static_cast<int>(i);
  }
  return -1;
}

}  // namespace tarvo
