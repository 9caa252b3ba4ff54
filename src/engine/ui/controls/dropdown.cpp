/*
 * Shows the selected text and, on a click, opens a copy of the list template under the root
 * canvas, with a toggle for each option. Picking a row closes the copy and sets the value. The
 * copy also goes when its own button is clicked, when the options are replaced and when the
 * dropdown is disabled. `openList` is what tells open from closed.
 */
#include "engine/ui/controls/dropdown.h"

#include "engine/scene/behaviour.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_view.h"
#include "engine/ui/controls/toggle.h"

namespace tarvo {
namespace {

const RegisterComponent<Dropdown> REGISTRATION("Dropdown");

constexpr float TALLEST_LIST = 640;
constexpr float LIST_GAP = 8;

}  // namespace

void Dropdown::Describe(Fields& fields) {
  Selectable::Describe(fields);
  fields.Optional("options", options);
  fields.Optional("value", value);
  fields.Required("caption", caption);
  fields.Required("list", list);
  fields.Required("item", item);
  fields.Optional("onValueChanged", onValueChanged);
}

void Dropdown::SetOptions(std::vector<std::string> values) {
  // Comes first, because the open rows hold indices into the old options.
  Close();
  options = std::move(values);
  SetValueWithoutNotify(0);
}

std::string Dropdown::SelectedText() const {
  return value < std::ssize(options) ? options[value] : "";
}

void Dropdown::SetValue(int index) {
  const int before = value;
  SetValueWithoutNotify(index);
  if (value != before) onValueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  // With no options this is max(0, -1) = 0, which is why `SelectedText` checks the range.
  value = std::max(0, std::min<int>(index, std::ssize(options) - 1));
  caption->SetText(SelectedText());
}

void Dropdown::Open() {
  const Canvas* canvas = Canvas::RootOf(GetNode());
  if (IsOpen() || options.empty() || !canvas) return;
  openList = Instantiate(*list, &canvas->GetNode());
  Handle<Button>(openList->Get<Button>())->onClick.Subscribe(this, &Dropdown::Close);
  const Handle<ScrollView> panel = openList->GetInChildren<ScrollView>();
  for (int index = 0; index < std::ssize(options); ++index) {
    AddItem(panel->Content().GetNode(), index);
  }
  // Needs the rows in place, since the panel's height follows from its content.
  PlaceBeside(*panel);
  // Of five options, index 0 gives 1, index 2 gives 0.5 and index 4 gives 0.
  panel->SetVerticalPosition(1 - InverseLerp(0, options.size() - 1, value));
}

void Dropdown::AddItem(Node& parent, int index) {
  Toggle& row = Instantiate(item, &parent);
  row.GetNode().SetName(fmt::format("Option{}", index));
  row.SetOnWithoutNotify(index == value);
  Handle<Label>(row.GetInChildren<Label>())->SetText(options[index]);
  row.onValueChanged.Subscribe(this, [this, index](bool) {
    // Whether the toggle went on or off does not matter. The list is closed first, so listeners to
    // the new value find it closed.
    Close();
    SetValue(index);
  });
}

void Dropdown::PlaceBeside(ScrollView& panel) {
  const auto corners = RectOf(*this).WorldCorners();
  const Rect own = Rect::FromMinMax(openList->InverseTransformPoint(corners[0]),
                                    openList->InverseTransformPoint(corners[2]));
  const Rect screen = RectOf(*openList).LocalRect();
  RectTransform& rect = RectOf(panel);
  rect.SetLength(HORIZONTAL, own.width);
  // Runs after the width is set and before heights are read, because the layout may depend on the
  // one and decides the other.
  Layout::Rebuild(*openList);

  // What the panel needs around its viewport. With a frame of 20, content of 300 gives a height of
  // 320, while content of 900 is held to 640.
  const float frame = rect.Height() - panel.Viewport().Height();
  const float height = std::min(TALLEST_LIST, panel.Content().Height() + frame);
  // With its lower edge at 200, the screen's at 0 and a height of 320, the list would start at 200
  // - 8 - 320 = -128, so it opens above.
  const bool fitsBelow = own.y - LIST_GAP - height >= screen.y;
  rect.Assign(HORIZONTAL, own.x, own.width);
  rect.Assign(VERTICAL, fitsBelow ? own.y - LIST_GAP - height : own.Max().y + LIST_GAP, height);
}

void Dropdown::Close() {
  // Emptied before the node is destroyed, so that a second call finds nothing to do.
  if (Node* closing = std::exchange(openList, nullptr)) closing->Destroy();
}

void Dropdown::OnPointerClick(PointerEvent&) {
  if (CanInteract()) Open();
}

void Dropdown::OnCreate() {
  Selectable::OnCreate();
  SetValueWithoutNotify(value);
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Close();
}

}  // namespace tarvo
