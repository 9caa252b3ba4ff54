#include <algorithm>

#include "base/strings.h"
#include "engine/localization/localization.h"
#include "engine/ui/controls/dropdown.h"
#include "engine/ui/controls/slider.h"
#include "game/app/boot/game_manager.h"
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/shell/controls/tarvo_button.h"

namespace tarvo {
namespace {

/// Shows the stored options on the main panel of the settings screen, whose handlers change them.
class SettingsPanel : public Component {
 public:
  void Describe(Fields& fields) override {
    fields.Required("soundButton", soundButton);
    fields.Required("musicButton", musicButton);
    fields.Required("matchRequestButton", matchRequestButton);
    fields.Required("notificationButton", notificationButton);
    fields.Required("colorBlindModeButton", colorBlindModeButton);
    fields.Required("swipeSensitivitySlider", swipeSensitivitySlider);
    fields.Required("languageDropdown", languageDropdown);
    fields.Handler("Exposed_ResetSensitivity", &SettingsPanel::Exposed_ResetSensitivity);
  }

  void Exposed_ResetSensitivity() {
    GameOptions::instance()->ResetSensitivity();
    ShowSensitivity();
  }

 private:
  void Start() override {
    const auto languages = GameManager::instance()->SupportedLanguages();
    const auto current = std::ranges::find(languages, Localization::CurrentLanguage());
    std::vector<std::string> ownNames;
    for (const std::string& language : languages) {
      ownNames.push_back(Localization::Find("IDS_TARVO_LANGUAGE_" + ToUpper(language)).value_or(language));
    }
    languageDropdown->SetOptions(ownNames);
    if (current != languages.end())
      languageDropdown->SetValueWithoutNotify(static_cast<int>(current - languages.begin()));
  }

  void OnEnable() override {
    const auto options = GameOptions::instance();
    soundButton->UpdateToggle(options->isAudioEffectOn());
    musicButton->UpdateToggle(options->isBackgroundMusicOn());
    matchRequestButton->UpdateToggle(options->isMatchRequestOn());
    notificationButton->UpdateToggle(options->isNotificationOn());
    colorBlindModeButton->UpdateToggle(options->ColorBlindMode() != ColorBlindMode::Default);
    ShowSensitivity();
  }

  void ShowSensitivity() {
    const auto& touch = GameData::TouchInput();
    swipeSensitivitySlider->SetRange(touch.SwipeMinSensitivity(), touch.SwipeMaxSensitivity());
    swipeSensitivitySlider->SetValueWithoutNotify(GameOptions::instance()->InputSwipeSensitivity());
  }

  Handle<TarvoButton> soundButton;
  Handle<TarvoButton> musicButton;
  Handle<TarvoButton> matchRequestButton;
  Handle<TarvoButton> notificationButton;
  Handle<TarvoButton> colorBlindModeButton;
  Handle<Slider> swipeSensitivitySlider;
  Handle<Dropdown> languageDropdown;
};

const RegisterComponent<SettingsPanel> REGISTRATION("SettingsPanel");

}  // namespace
}  // namespace tarvo
