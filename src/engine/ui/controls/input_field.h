#pragma once

#include <string>

#include "engine/scene/authored_event.h"
#include "engine/ui/controls/selectable.h"

namespace tarvo {

class Label;
class RectTransform;

/// One line of text that the player types. It has the keyboard from a tap until Enter, Escape or a press
/// elsewhere; Tab goes on to the next field, and Ctrl+A and Ctrl+V select all and paste. The label slides
/// inside its parent, which should clip it, so that the caret stays in view.
class InputField : public Selectable {
 public:
  InputField();

  void Describe(Fields& fields) override;

  const std::string& Text() const { return text; }
  /// Cut to what could be typed. Raises `onValueChanged` when the text changes.
  void SetText(std::string_view value);
  void SetMasked(bool value);
  /// In characters; 0 is none.
  void SetCharacterLimit(int value) { characterLimit = value; }
  /// The node around the text, under which a screen may keep a message of its own.
  Node& TextViewport() const { return viewport ? *viewport : GetNode(); }

  bool IsFocused() const { return isFocused; }
  /// Whether the last editing was ended with Escape.
  bool WasCanceled() const { return wasCanceled; }

  void OnPointerDown(PointerEvent& pointer) override;
  void OnSelect() override;
  void OnDeselect() override;

  AuthoredEvent<const std::string&> onValueChanged;
  AuthoredEvent<const std::string&> onSubmit;   ///< Enter, after `onEndEdit`.
  AuthoredEvent<const std::string&> onEndEdit;  ///< It lost the keyboard, for whatever reason.

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Edit();
  void MoveCaret(int position);
  void Replace(int begin, int end, std::string_view typed);
  bool Accepts(char32_t character) const;
  void FocusNext();
  int Length() const;
  float CaretX(int position) const;
  void ShowText();
  void ShowCaret();

  std::string text;
  bool masked = false;
  bool digitsOnly = false;
  int characterLimit = 0;
  Handle<Label> label;
  Handle<Node> viewport;
  Handle<Node> placeholder;
  Handle<RectTransform> caret;
  Handle<RectTransform> selection;
  Handle<Node> whileFocused;

  bool isFocused = false;
  bool wasCanceled = false;
  bool isAllSelected = false;
  int caretPosition = 0;
  double caretMovedAt = 0;
  std::int64_t focusFrame = 0;
};

}  // namespace tarvo
