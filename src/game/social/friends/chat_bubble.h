#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Label;
class Sprite;

/// One line of a chat, on the left for the partner's and on the right for the player's own.
class ChatBubble : public Component {
 public:
  void Describe(Fields& fields) override;

  /// The text is shown as typed, never read as markup.
  void SetMessage(const std::string& text);
  const std::string& Text() const;
  /// Shows `SpriteToUse` as the avatar, or no avatar without one.
  void LoadAvatar();

  std::shared_ptr<Sprite> SpriteToUse;

 private:
  Handle<Label> ChatMessage;
  Handle<Image> avatarImage;
};

}  // namespace tarvo
