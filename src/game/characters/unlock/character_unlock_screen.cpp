/*
 * Shows the portrait and name for the id in its first option, plays one animation and closes. Init
 * hides the image, resolves the name, waits for the portrait and only then reveals it and fires
 * the trigger. OnUpdate watches the animator's progress and ends in FinishAndClose, the same
 * method that a tap reaches, and the animationFinished flag shared by them lets only the first of
 * the two close the screen.
 */
#include "game/characters/unlock/character_unlock_screen.h"

#include "base/log.h"
#include "core/data/character_database.h"
#include "core/progression/reward.h"
#include "engine/anim/animator.h"
#include "engine/localization/localization.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/battle/character/character_loader.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterUnlockScreen> REGISTRATION("CharacterUnlockScreen");

constexpr const char* COSTUME_NAME_TERM = "IDS_TARVO_D01_UI_CHARACTER_UNLOCK_COSTUME_NAME";

/// Fills the one parameter of the costume's line: the name of the character who wears it.
class WearerName final : public ParameterProvider {
 public:
  explicit WearerName(std::string name) : name(std::move(name)) {}
  std::optional<std::string> GetParameterValue(const std::string& parameter) override {
    return parameter == "NAME" ? std::optional(name) : std::nullopt;
  }

 private:
  std::string name;
};

/// The character's name, or for a costume the line that names it as that character's new costume; empty for
/// an id that names neither.
std::string NameOf(const std::string& id) {
  const auto& database = GameData::CharacterDB();
  if (const auto* character = database.GetCharacter(id)) return UIManager::TranslateTerm(character->Name);
  // The id is no character's, so it is read as a costume's and the wearer's id is taken from it.
  const auto* wearer = database.GetCharacter(tarvocore::Reward::GetCharacterIdFromSkinOrColorReward(id));
  if (!wearer) return "";
  WearerName name(UIManager::TranslateTerm(wearer->Name));
  return UIManager::TranslateTerm(COSTUME_NAME_TERM, &name);
}

}  // namespace

void CharacterUnlockScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("CharacterImage", CharacterImage);
  fields.Optional("ScreenAnimator", ScreenAnimator);
  fields.Optional("CharacterName", CharacterName);
  fields.Handler("FinishAndClose", &CharacterUnlockScreen::FinishAndClose);
}

Routine CharacterUnlockScreen::Init(ScreenOptions options) {
  // Hidden until the portrait has arrived, so that the image does not stand empty during the load.
  CharacterImage->GetNode().SetActive(false);
  if (CharacterName) CharacterName->SetText("");
  std::string id;
  if (options.IsEmpty()) {
    Log::Error("CharacterUnlockScreen: Missing configuration parameters");
  } else if (const auto* given = options.Find<std::string>(0)) {
    id = *given;
  }
  if (!ScreenAnimator) ScreenAnimator = Get<Animator>();
  // Cleared on each Init, or a screen shown a second time would never close.
  animationFinished = false;
  if (id.empty()) {
    co_await NextFrame();
    co_return;
  }
  if (CharacterName) CharacterName->SetText(NameOf(id));

  Answer<std::shared_ptr<Sprite>> portrait;
  CharacterLoader::LoadIcon(id, IconType::CharacterPortrait, portrait);
  std::shared_ptr<Sprite> icon = co_await portrait;
  CharacterImage->SetSprite(std::move(icon));
  CharacterImage->GetNode().SetActive(true);
  if (ScreenAnimator) ScreenAnimator->SetTrigger(INIT_ANIMATION_TRIGGER);
  co_await NextFrame();
}

void CharacterUnlockScreen::OnUpdate() {
  if (animationFinished) return;
  // One full pass of the state is 1.0, so 0.4 keeps the screen open. With no animator there is
  // nothing to wait for and the screen closes at once.
  if (ScreenAnimator && ScreenAnimator->CurrentState().NormalizedTime < 1.0f) return;
  FinishAndClose();
}

void CharacterUnlockScreen::FinishAndClose() {
  // The exchange returns the old value: false on the first call, which goes on to Exit, and true
  // on later ones, which stop here.
  if (std::exchange(animationFinished, true)) return;
  Exit();
}

}  // namespace tarvo
