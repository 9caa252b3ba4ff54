/*
 * Edits a line of text while the field has the focus. `OnSelect` and `OnDeselect` begin and end
 * the entry, and between them `Update` applies the frame's keys and redraws the caret. Typing,
 * pasting, deleting and `SetText` all go through `Replace`, which filters and limits what is
 * added, moves the caret and reports the change. Positions count characters, not bytes, so the
 * UTF-8 text is decoded wherever one is needed.
 */
#include "engine/ui/controls/input_field.h"

#include "base/strings.h"
#include "engine/input/input.h"
#include "engine/os/clipboard.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/text/label.h"
#include "engine/ui/event_system.h"

namespace tarvo {
namespace {

const RegisterComponent<InputField> REGISTRATION("InputField");

constexpr char32_t MASK = U'•';
constexpr float BLINK_SECONDS = 1;
/// Holds for a field with no limit of its own, whatever is on the clipboard.
constexpr int MOST_CHARACTERS = 2000;

// A key let go in this very frame still counts, so a quick shortcut is not lost when frames are
// long.
bool WasDownInThisFrame(Key key) {
  return Input::IsHeld(key) || Input::WasReleased(key);
}

}  // namespace

InputField::InputField() {
  sinksWhenPressed = false;
}

void InputField::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields.Optional("text", text);
  fields.Optional("masked", masked);
  fields.Optional("digitsOnly", digitsOnly);
  fields.Optional("characterLimit", characterLimit);
  fields.Required("label", label);
  fields.Required("caret", caret);
  fields.Optional("selection", selection);
  fields.Optional("viewport", viewport);
  fields.Optional("placeholder", placeholder);
  fields.Optional("whileFocused", whileFocused);
  fields.Optional("onValueChanged", onValueChanged);
  fields.Optional("onSubmit", onSubmit);
  fields.Optional("onEndEdit", onEndEdit);
}

void InputField::SetText(std::string_view value) {
  Replace(0, Length(), value);
}

void InputField::SetMasked(bool value) {
  masked = value;
  ShowText();
}

void InputField::OnCreate() {
  Selectable::OnCreate();
  ShowText();
  ShowCaret();
}

void InputField::OnDisable() {
  // Ends a running entry; without the focus it does nothing.
  OnDeselect();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEvent& pointer) {
  if (!CanInteract()) return;
  // Comes before the caret is placed, because gaining the focus moves it to the end.
  Select();
  const RectTransform& rect = RectOf(*label);
  const auto point = rect.ScreenToLocal(pointer.Position, pointer.PressCamera);
  if (!point) return;
  // Counts the characters whose middle lies left of the pointer. With characters 10 wide, a press
  // at 16 passes the middles at 5 and 15, and the caret goes behind the second.
  const auto isLeftOfPoint = [x = point->x - rect.LocalRect().x](const PlacedCharacter& character) {
    return character.Pen.x + character.Advance / 2 < x;
  };
  MoveCaret(std::ranges::count_if(label->GetLayout().Characters, isLeftOfPoint));
}

void InputField::OnSelect() {
  isFocused = true;
  wasCanceled = false;
  focusFrame = Time::FrameCount();
  Input::SetTextEntry(true);
  MoveCaret(Length());
}

void InputField::OnDeselect() {
  // The flag is lowered before anything else runs, so a repeated call does not raise `onEndEdit`
  // twice.
  if (!std::exchange(isFocused, false)) return;
  isAllSelected = false;
  EventSystem::Current().EndTextEntry();
  ShowCaret();
  onEndEdit.Raise(std::string(text));
}

void InputField::Update() {
  if (!isFocused) return;
  if (!CanInteract()) return EventSystem::Current().SetSelected(nullptr);
  // The key that gave it the keyboard is not for it.
  if (Time::FrameCount() != focusFrame) {
    // Runs before Enter is looked at, so that letters typed in the same frame are part of what is
    // submitted.
    Edit();
    const bool submits = Input::WasPressed(Key::Enter);
    // Set before the selection is dropped, so that it already holds during whatever that sets off.
    wasCanceled = Input::WasPressed(Key::Escape);
    if (submits || wasCanceled) EventSystem::Current().SetSelected(nullptr);
    if (submits) return onSubmit.Raise(std::string(text));
    if (Input::WasPressed(Key::Tab)) FocusNext();
  }
  ShowCaret();
}

void InputField::Edit() {
  // `before` and `after` say how many characters go on either side of the caret, held to the ends
  // of the text. While all is selected they are ignored and the whole text is replaced.
  const auto replaceAroundCaret = [this](int before, int after, std::string_view typed) {
    if (isAllSelected) return Replace(0, Length(), typed);
    Replace(std::max(0, caretPosition - before), std::min(Length(), caretPosition + after), typed);
  };
  const bool isCommand = WasDownInThisFrame(Key::LeftControl) || WasDownInThisFrame(Key::RightControl);
  if (!Input::TypedText().empty()) replaceAroundCaret(0, 0, Input::TypedText());
  if (isCommand && Input::WasTyped(Key::V)) replaceAroundCaret(0, 0, Clipboard::Text());
  if (isCommand && Input::WasTyped(Key::A)) isAllSelected = true;
  if (Input::WasTyped(Key::Backspace)) replaceAroundCaret(1, 0, "");
  if (Input::WasTyped(Key::Delete)) replaceAroundCaret(0, 1, "");
  if (Input::WasTyped(Key::Left)) MoveCaret(caretPosition - 1);
  if (Input::WasTyped(Key::Right)) MoveCaret(caretPosition + 1);
  if (Input::WasTyped(Key::Home)) MoveCaret(0);
  if (Input::WasTyped(Key::End)) MoveCaret(Length());
}

void InputField::MoveCaret(int position) {
  caretPosition = std::clamp(position, 0, Length());
  // Restarts the blinking, so the caret is lit right after a move.
  caretMovedAt = Time::UnscaledElapsed();
  isAllSelected = false;
}

bool InputField::Accepts(char32_t character) const {
  if (digitsOnly) return character >= U'0' && character <= U'9';
  // Line breaks and tabs lie below the space, so pasted lines are joined into one.
  return character >= U' ' && character != U'\x7F';
}

// Expects 0 <= `begin` <= `end` <= `Length()`. With a limit of 5, replacing the "b" of "abcd" by
// "xyz" keeps three characters and has room for two: the text becomes "axycd" with the caret at 3.
void InputField::Replace(int begin, int end, std::string_view typed) {
  std::u32string characters = DecodeUtf8(text).erase(begin, end - begin);
  std::u32string added = DecodeUtf8(typed);
  // Filtered before the limit is applied, so that refused characters take up no room.
  std::erase_if(added, [this](char32_t character) { return !Accepts(character); });
  const int room = (characterLimit > 0 ? characterLimit : MOST_CHARACTERS) - std::ssize(characters);
  // `room` is negative when the text that stays is already over the limit; then nothing is added.
  added.resize(std::clamp<int>(room, 0, added.size()));

  const std::string before = std::exchange(text, EncodeUtf8(characters.insert(begin, added)));
  MoveCaret(begin + added.size());
  ShowText();
  // Raised last, when text, caret and label agree, because a listener may read the field or set
  // its text.
  if (text != before) onValueChanged.Raise(std::string(text));
}

void InputField::FocusNext() {
  auto fields = GetNode().Root().GetAllInChildren<InputField>();
  std::erase_if(fields, [](const InputField* field) { return !field->CanInteract(); });
  const auto own = std::ranges::find(fields, this);
  // Wraps around: after the last of three fields, (2 + 1) % 3 = 0 leads back to the first.
  if (own != fields.end()) fields[(own - fields.begin() + 1) % fields.size()]->Select();
}

int InputField::Length() const {
  return static_cast<int>(DecodeUtf8(text).size());
}

float InputField::CaretX(int position) const {
  const auto& characters = label->GetLayout().Characters;
  if (position <= 0 || characters.empty()) return 0;
  const PlacedCharacter& before = characters[std::min<std::size_t>(position, characters.size()) - 1];
  return before.Pen.x + before.Advance;
}

void InputField::ShowText() {
  label->SetMarkup(false);
  // One mark for each character, not for each byte, because `CaretX` uses positions in the text to
  // index the label's characters.
  label->SetText(masked ? EncodeUtf8(std::u32string(Length(), MASK)) : text);
  if (placeholder) placeholder->SetActive(text.empty());
}

void InputField::ShowCaret() {
  // Lit for the first half of each second since the last move: on at 0.3, off at 0.7, on again at
  // 1.2.
  const bool isLit = Repeat(Time::UnscaledElapsed() - caretMovedAt, BLINK_SECONDS) < BLINK_SECONDS / 2;
  caret->GetNode().SetActive(isFocused && isLit && !isAllSelected);
  if (selection) selection->GetNode().SetActive(isAllSelected);
  if (whileFocused) whileFocused->SetActive(isFocused);

  RectTransform& line = RectOf(*label);
  // Without the focus the text goes back to its start.
  float slide = 0;
  if (isFocused) {
    const float x = CaretX(caretPosition);
    const float end = CaretX(Length());
    const float room = line.Width() - caret->Width();
    // Keeps the old slide unless the caret would leave the line. With a room of 100 and text 250
    // wide, a caret at 180 changes the slide from 0 to -80, which puts it at the right edge; back
    // at 50, the slide becomes -50 and it stands at the left edge. `room - end` closes the gap
    // that removed text leaves on the right, and text that fits stays at 0.
    slide = std::min(std::max({line.AnchoredPosition().x, -x, room - end}), std::min(0.0f, room - x));
    caret->SetAnchoredPosition({x, caret->AnchoredPosition().y});
    if (selection) selection->SetLength(HORIZONTAL, end);
  }
  line.SetAnchoredPosition({slide, line.AnchoredPosition().y});
}

}  // namespace tarvo
