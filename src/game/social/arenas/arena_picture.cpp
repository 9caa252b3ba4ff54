/*
 * Loads an arena's background sprite from the icons bundle in a routine and puts it on an image
 * that stays inactive while the load runs.
 */
#include "game/social/arenas/arena_picture.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/resource_constants.h"

namespace tarvo {

Routine ShowArenaPicture(std::string arenaId, Handle<Image> image) {
  if (!image) co_return;
  image->GetNode().SetActive(false);
  if (arenaId.empty()) co_return;
  const Answer<std::shared_ptr<Sprite>> loaded;
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(ResourceConstants::ARENA_ICONS_ASSET_BUNDLE,
                                                       arenaId + "_bg", loaded);
  std::shared_ptr<Sprite> picture = co_await loaded;
  // The image may have gone while the load was awaited, so the handle is tested again before use.
  if (!image) co_return;
  const bool came = picture != nullptr;
  image->SetSprite(std::move(picture));
  image->GetNode().SetActive(came);
}

}  // namespace tarvo
