/*
 * Fills a chat line's label with its message and shows or hides the optional avatar picture.
 */
#include "game/social/friends/chat_bubble.h"

#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"

namespace tarvo {

const RegisterComponent<ChatBubble> REGISTRATION("ChatBubble");

void ChatBubble::Describe(Fields& fields) {
  fields.Required("ChatMessage", ChatMessage);
  fields.Optional("avatarImage", avatarImage);
}

void ChatBubble::SetMessage(const std::string& text) {
  ChatMessage->SetMarkup(false);
  ChatMessage->SetText(text);
}

const std::string& ChatBubble::Text() const {
  return ChatMessage->Text();
}

void ChatBubble::LoadAvatar() {
  if (!avatarImage) return;
  avatarImage->SetSprite(SpriteToUse);
  // Without a sprite the whole node is switched off; a later call with one switches it on again.
  avatarImage->GetNode().SetActive(SpriteToUse != nullptr);
}

}  // namespace tarvo
