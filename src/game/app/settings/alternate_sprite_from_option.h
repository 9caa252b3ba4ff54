#pragma once

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Sprite;

/// Gives an image another picture while an option is not at its default: the first of `alternateSprite` for
/// the value 1, and so on.
class AlternateSpriteFromOption : public Component {
 public:
  void Describe(Fields& fields) override;
  void UpdateSprite();

 protected:
  void OnEnable() override;
  virtual int GetDefaultValue() const { return 0; }
  virtual int GetOption() const = 0;

 private:
  std::vector<std::shared_ptr<Sprite>> alternateSprite;
  Handle<Image> image;
  std::shared_ptr<Sprite> cachedDefaultSprite;
};

/// Follows the colour-blind mode.
class AlternateColorBlindSprite : public AlternateSpriteFromOption {
 private:
  void OnEnable() override;
  void OnDisable() override;
  int GetOption() const override;
};

}  // namespace tarvo
