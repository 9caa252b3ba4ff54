/*
 * Plays a dialogue line by line on two speaker sides. `Initialize` picks the sequence and
 * `PopulateScreen` sets up the current line, starting one routine that types its text and another
 * that loads its speaker. Each call of `Next` either hurries the typing or moves the index on, and
 * past the last line it leaves the screen. `Reset` stops both routines and forgets the sequence,
 * so it runs before a new dialogue and again on unloading, ahead of the close callback.
 */
#include "game/home/narrative/narrative_sequence_screen.h"

#include "base/strings.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/packages/asset_bundle_manager.h"

namespace tarvo {

const RegisterComponent<NarrativeSequenceScreen> REGISTRATION("NarrativeSequenceScreen");

void NarrativeSequenceScreen::SideView::Describe(Fields& fields) {
  fields.Required("Side", Side);
  fields.Required("Message", Message);
  fields.Required("Character", Character);
  fields.Required("AnimatedCharacter", AnimatedCharacter);
}

void NarrativeSequenceScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("Sides", Sides);
  fields.Optional("NormalSecondsPerCharacter", NormalSecondsPerCharacter);
  fields.Optional("FastSecondsPerCharacter", FastSecondsPerCharacter);
  fields.Handler("Next", &NarrativeSequenceScreen::Next);
}

// `Initialize` has to come after this set-up, since the `Reset` here would drop a sequence that
// had already begun.
Routine NarrativeSequenceScreen::Init(ScreenOptions) {
  Reset();
  co_await NextFrame();
}

void NarrativeSequenceScreen::Reset() {
  typing.Stop();
  speakerLoad.Stop();
  currentSequence = nullptr;
  currentLineIndex = 0;
  for (const SideView& view : Sides) {
    view.Side->SetActive(false);
  }
}

// The callback is stored before the sequence is looked up, because a missing or empty sequence
// goes straight to `Exit` and the opener must still hear of the close.
void NarrativeSequenceScreen::Initialize(const std::string& sequenceId, std::function<void()> onClose) {
  Reset();
  OnClose = std::move(onClose);
  currentSequence = NarrativeSequenceManager::GetSequence(sequenceId);
  currentSequence && !currentSequence->Sequence.empty() ? PopulateScreen() : Exit();
}

// With three lines the index runs from 0 to 2. A tap at index 1 moves to 2, and a tap at 2 exits,
// unless the line is still being typed, when the tap only speeds it up.
void NarrativeSequenceScreen::Next() {
  if (typing) {
    SecondsPerCharacter = FastSecondsPerCharacter;
  } else if (currentSequence && currentLineIndex + 1 < std::ssize(currentSequence->Sequence)) {
    ++currentLineIndex;
    PopulateScreen();
  } else {
    Exit();
  }
}

void NarrativeSequenceScreen::PopulateScreen() {
  const NarrativeLine& line = currentSequence->Sequence[currentLineIndex];
  // Any side other than `RIGHT` uses entry 0. `at` throws if the template has too few sides.
  const SideView& view = Sides.at(line.Side == NarrativeLineSideType::RIGHT ? 1 : 0);
  for (const SideView& other : Sides) {
    other.Side->SetActive(&other == &view);
  }
  if (!line.Term.empty()) typing = StartRoutine(DisplayingText(view.Message, line.Term));

  // A line without a character ID shows the animated figure, and one with an ID shows the still
  // picture.
  const bool isFigure = line.CharacterID.empty();
  view.AnimatedCharacter->GetNode().SetActive(isFigure);
  view.Character->GetNode().SetActive(!isFigure);
  // A load still running for the previous line is stopped, or its late answer could put the wrong
  // speaker on this one.
  speakerLoad.Stop();
  speakerLoad = StartRoutine(isFigure ? ShowFigure(view.AnimatedCharacter, line)
                                      : ShowCharacter(view.Character, line.CharacterID));

  if (!line.Audio.empty()) AudioManager::instance()->PlayOneShot(line.Audio);
}

// The parameters are taken by value because the routine outlives the call that starts it.
Routine NarrativeSequenceScreen::DisplayingText(Handle<Label> label, std::string term) {
  // Going back to the normal pace here limits a hurry to the line it was asked for.
  SecondsPerCharacter = NormalSecondsPerCharacter;
  // Cutting by code point keeps a character of several UTF-8 bytes whole.
  const std::u32string textToShow = DecodeUtf8(Localization::Translate(term));
  for (std::size_t count = 1; count <= textToShow.size(); ++count) {
    label->SetText(EncodeUtf8(textToShow.substr(0, count)));
    // The pace is read anew for each character, so `Next` can change it midway. At the default
    // values 20 characters take about 2 seconds, or 0.2 when hurried.
    co_await Seconds(SecondsPerCharacter);
  }
}

Routine NarrativeSequenceScreen::ShowCharacter(Handle<Image> picture, std::string characterId) {
  // This ID stands for the player's own main character. Without an active loadout the picture
  // stays as it was.
  if (characterId == PlayerCharacterIcon) {
    const auto* loadout = PlayFabUserData::instance()->ActiveLoadout();
    if (!loadout) co_return;
    characterId = loadout->MainCharacterID;
  }
  const Answer<std::shared_ptr<Sprite>> load;
  CharacterLoader::LoadIcon(characterId, IconType::Selection, load);
  if (auto icon = co_await load) picture->SetSprite(std::move(icon));
}

Routine NarrativeSequenceScreen::ShowFigure(Handle<Animator> figure, NarrativeLine line) {
  const Answer<std::shared_ptr<AnimatorController>> load;
  AssetBundleManager::LoadAssetFromBundleAsync<AnimatorController>(
      BundleName, line.ExtraAssetID + ControllerSuffix, load);
  // Without a controller the figure keeps its former one, and no trigger is set.
  const auto controller = co_await load;
  if (!controller) co_return;
  figure->SetController(controller);
  figure->SetTrigger(line.Expression.empty() ? DefaultEmote : line.Expression);
}

void NarrativeSequenceScreen::Unload() {
  Reset();
  // The callback is moved out before it runs, so a repeated unload can't call it twice.
  if (const auto onClose = std::exchange(OnClose, nullptr)) onClose();
  TarvoScreen::Unload();
}

}  // namespace tarvo
