#pragma once

#include <string>
#include <vector>

#include "engine/scene/authored_event.h"
#include "engine/ui/controls/selectable.h"

namespace tarvo {

class Label;
class ScrollView;
class Toggle;

/// Picks one of several texts from a list that opens over the rest of its canvas. The "list" template is a
/// button that covers the canvas and closes the list, around a scroll view that is filled with "item"
/// toggles.
class Dropdown : public Selectable, public ClickListener {
 public:
  void Describe(Fields& fields) override;

  const std::vector<std::string>& Options() const { return options; }
  /// Selects the first option without raising `onValueChanged`.
  void SetOptions(std::vector<std::string> values);

  int Value() const { return value; }
  /// Empty while there are no options.
  std::string SelectedText() const;
  /// Held to the options there are. Raises `onValueChanged` when the value changes.
  void SetValue(int index);
  void SetValueWithoutNotify(int index);

  bool IsOpen() const { return openList; }
  void Open();
  void Close();

  void OnPointerClick(PointerEvent& pointer) override;

  AuthoredEvent<int> onValueChanged;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void AddItem(Node& parent, int index);
  void PlaceBeside(ScrollView& panel);

  std::vector<std::string> options;
  int value = 0;
  Handle<Label> caption;
  Handle<Node> list;
  Handle<Toggle> item;
  Handle<Node> openList;
};

}  // namespace tarvo
