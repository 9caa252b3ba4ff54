/*
 * Sizes and places a branch of nodes in two walks, widths before heights, since a height may
 * depend on a settled width. At each node the fitters set its own length, its groups then place
 * the children, and only afterwards does the walk enter the active children, whose parent is
 * settled by then.
 */
#include "engine/ui/layout/layout.h"

#include "engine/scene/behaviour.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<SizeFitter> SIZE_FITTER("SizeFitter");
const RegisterComponent<LayoutItem> LAYOUT_ITEM("LayoutItem");

void Arrange(Node& node, int axis) {
  ForEachEnabled<SizeFitter>(node, [&](SizeFitter& fitter) {
    if (const auto length = fitter.FittedLength(axis)) RectOf(node).SetLength(axis, *length);
  });
  if (auto* rect = axis == HORIZONTAL ? node.Get<RectTransform>() : nullptr) rect->Place();
  ForEachEnabled<LayoutGroup>(node, [&](LayoutGroup& group) { group.Arrange(axis); });
  for (int i = 0; i < node.ChildCount(); ++i) {
    if (node.Child(i).IsActiveSelf()) Arrange(node.Child(i), axis);
  }
}

}  // namespace

void Layout::Rebuild(Node& root) {
  Arrange(root, HORIZONTAL);
  Arrange(root, VERTICAL);
}

// The largest request wins: contents asking 30 and 50 give 50. No content stays distinct from a
// content that asks for 0, and `ClaimOf` relies on that.
std::optional<float> Layout::ContentLength(const Node& node, int axis) {
  std::optional<float> length;
  ForEachEnabled<LayoutContent>(node, [&](LayoutContent& content) {
    length = std::max(length.value_or(0), content.PreferredLength(axis));
  });
  return length;
}

void SizeFitter::Describe(Fields& fields) {
  fields.Optional("width", fits[HORIZONTAL]);
  fields.Optional("height", fits[VERTICAL]);
  fields.Optional("minWidth", least[HORIZONTAL]);
  fields.Optional("minHeight", least[VERTICAL]);
  fields.Optional("maxWidth", most[HORIZONTAL]);
  fields.Optional("maxHeight", most[VERTICAL]);
}

std::optional<float> SizeFitter::FittedLength(int axis) const {
  // Groups also call this on fitters they look up directly, so a disabled one must be turned away
  // here.
  if (!fits[axis] || !IsEnabled()) return std::nullopt;
  const float length = std::max(least[axis], Layout::ContentLength(GetNode(), axis).value_or(0));
  // The maximum is applied last and beats the minimum: at least 100 with at most 80 gives 80.
  return std::min(length, most[axis].value_or(length));
}

void LayoutItem::Describe(Fields& fields) {
  fields.Optional("ignore", Ignored);
  fields.Optional("collapse", Collapses);
  fields.Optional("grow", Grow);
}

bool LayoutItem::TakesRoom() const {
  const auto* graphic = Collapses ? Get<Graphic>() : nullptr;
  return !Ignored && !(graphic && graphic->IsEmpty());
}

}  // namespace tarvo
