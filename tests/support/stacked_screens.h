#pragma once

#include "support/screen_test.h"

namespace tarvo {

/// A screen that does nothing but count what happens to it.
class PlainScreen : public TarvoScreen {
 public:
  int Showings = 0;
  int Snapshots = 0;
  ScreenOptions Options;

 protected:
  Routine Init(ScreenOptions options) override {
    ++Showings;
    Options = std::move(options);
    co_await NextFrame();
  }
  void OnAfterSnapshot() override { ++Snapshots; }
};

inline const RegisterComponent<PlainScreen> PLAIN_SCREEN("PlainScreen");

/// Makes templates of plain screens, each with a back button, so that no real screen is needed.
class StackedScreens : public ScreenTest {
 protected:
  /// `fields` are the screen's, as JSON members; `style` is added to "screen".
  TarvoScreen& Define(std::string_view name, std::string_view fields = "",
                      std::string_view style = "screen") {
    const std::string json = fmt::format(
        R"({{"name": "{0}", "style": ["screen", "{2}"], "PlainScreen": {{{1} "ScreenName": "{3}"}},
             "children": [{{"name": "Still", "use": "shell/snapshot"}},
                          {{"name": "Back", "use": "ui/parts/button_back", "onClick": "PlainScreen.Exit"}}]}})",
        name, fields, style, name == "home" ? "Home" : EnumName(nextName));
    nextName = static_cast<ScreenNames>(static_cast<int>(nextName) + 1);
    templates.push_back(std::make_unique<Template>(Json::Parse(json), std::string(name)));
    return *templates.back()->Root().Get<TarvoScreen>();
  }

  TarvoScreen& DefineOverlay(std::string_view name, std::string_view fields = "",
                             std::string_view style = "screen") {
    return Define(name, fmt::format(R"({} "screenType": "OverlayScreen",)", fields), style);
  }

  PlainScreen& Show(TarvoScreen& screenTemplate) {
    Ui().ShowScreen(screenTemplate);
    Settle();
    return dynamic_cast<PlainScreen&>(*Ui().GetScreen(&screenTemplate));
  }

  void Settle() { RunSeconds(0.8); }

  /// The names of the screens that take input, joined by blanks.
  static std::string Interactable() {
    std::string names;
    for (const auto& screen : Ui().ExistingScreens()) {
      if (screen->IsInteractable()) names += (names.empty() ? "" : " ") + screen->GetNode().Name();
    }
    return names;
  }

  std::string GoBack() {
    PressKey(Key::Escape);
    Settle();
    return Interactable();
  }

 private:
  std::vector<std::unique_ptr<Template>> templates;
  ScreenNames nextName = ScreenNames::WorldTour;
};

}  // namespace tarvo
