#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class MobileNewsComponent;

/// The overlay that lists the title's news, and marks it as read. It takes no options.
class NewsFeedScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  /// Slides the list in or out.
  void ShowScreen(bool show);

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void ProcessNews();

  Handle<Animator> MainAnimator;
  Handle<Node> PlaceholderBox;
  Handle<Node> NewsContainer;
  Handle<MobileNewsComponent> NewsComponentPrefab;
  std::vector<Handle<MobileNewsComponent>> newsList;
};

}  // namespace tarvo
