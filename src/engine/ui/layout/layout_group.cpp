/*
 * Places a node's children as a row, column or grid inside its padding, one axis for each call.
 * Measuring and placing start from the same filtered list, so an item that takes no room is
 * neither counted nor moved. Measuring reports a preferred length to fitters and outer groups.
 * Arranging works in distances from the left or top, which `Put` converts to rectangle coordinates
 * with y upward.
 */
#include "engine/ui/layout/layout_group.h"

#include "engine/scene/behaviour.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<Row> ROW("Row");
const RegisterComponent<Column> COLUMN("Column");
const RegisterComponent<Grid> GRID("Grid");

const Vec2 TOP{0.5f, 1};

/// The length that an item has whatever room there is; nothing for one that stretches.
std::optional<float> OwnLength(const RectTransform& item, int axis) {
  const auto* fitter = item.Get<SizeFitter>();
  // The fitter is asked directly because the layout walk reaches this item only after its parent's
  // group has run, so its rectangle may still hold an old length. It also comes before the
  // anchors, so a fitted item does not stretch.
  if (const auto fitted = fitter ? fitter->FittedLength(axis) : std::nullopt) return fitted;
  if (item.Stretches(axis)) return std::nullopt;
  return item.SizeDelta()[axis];
}

/// What an item asks of a row or column along it.
struct Claim {
  float Fixed = 0;
  float Yielding = 0;  ///< Given up in proportion when the items do not fit.
  float Share = 0;
};

Claim ClaimOf(const RectTransform& item, int axis) {
  const auto* settings = item.Get<LayoutItem>();
  // Growing overrides the item's own length and its content, but only along the main axis.
  if (settings && settings->Grow > 0) return {.Share = settings->Grow};
  if (const auto own = OwnLength(item, axis)) return {.Fixed = *own};
  if (const auto content = Layout::ContentLength(item.GetNode(), axis)) return {.Yielding = *content};
  // With nothing to go by, it shares the leftover room like an item with a `Grow` of 1.
  return {.Share = 1};
}

float GapsBetween(int count, float spacing) {
  // Three items have two gaps; none at all must give 0, not minus one gap.
  return std::max(0, count - 1) * spacing;
}

}  // namespace

void LayoutGroup::Describe(Fields& fields) {
  fields.Optional("padding", Padding);
  fields.Optional("align", Align);
}

std::vector<RectTransform*> LayoutGroup::Items() const {
  std::vector<RectTransform*> items;
  for (Node* child : GetNode().Children()) {
    const auto* settings = child->Get<LayoutItem>();
    if (child->IsActiveSelf() && !child->IsBeingDestroyed() && (!settings || settings->TakesRoom())) {
      items.push_back(&RectOf(*child));
    }
  }
  return items;
}

float LayoutGroup::InnerLength(int axis) const {
  return (RectOf(*this).Size() - Padding.Total())[axis];
}

float LayoutGroup::LeadFor(int axis, float spare) const {
  // An alignment y of 1 means the top, hence the flip. Negative spare moves the start outside the
  // room, so centred items overflow equally at both ends.
  return spare * (axis == HORIZONTAL ? Align.Point.x : 1 - Align.Point.y);
}

void LayoutGroup::Put(RectTransform& item, int axis, float distance, float length) const {
  const Rect room = Padding.Shrink(RectOf(*this).LocalRect());
  // In a room from 0 to 300, a distance of 20 and a length of 50 put the item's lower edge at 230.
  item.Assign(axis, axis == HORIZONTAL ? room.x + distance : room.Max().y - distance - length, length);
}

void LinearLayout::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields.Optional("spacing", Spacing);
}

float LinearLayout::PreferredLength(int axis) const {
  const auto items = Items();
  float length = axis == mainAxis ? GapsBetween(items.size(), Spacing) : 0;
  for (const RectTransform* item : items) {
    const auto own = OwnLength(*item, axis);
    // Growing items count here too, with their own or content length; one with neither counts as
    // 0.
    const float wanted = own ? *own : Layout::ContentLength(item->GetNode(), axis).value_or(0);
    length = axis == mainAxis ? length + wanted : std::max(length, wanted);
  }
  return length + Padding.Total()[axis];
}

void LinearLayout::Arrange(int axis) {
  if (axis == mainAxis) {
    ArrangeAlong();
  } else {
    ArrangeAcross(axis);
  }
}

void LinearLayout::ArrangeAlong() {
  const auto items = Items();
  std::vector<Claim> claims;
  Claim total{.Fixed = GapsBetween(items.size(), Spacing)};
  for (const RectTransform* item : items) {
    const Claim& claim = claims.emplace_back(ClaimOf(*item, mainAxis));
    total = {total.Fixed + claim.Fixed, total.Yielding + claim.Yielding, total.Share + claim.Share};
  }

  const float room = InnerLength(mainAxis) - total.Fixed;
  // If 300 remains for contents asking 400, each keeps three quarters of its wish. If the fixed
  // lengths alone overflow, they keep nothing.
  const float kept = total.Yielding > 0 ? Clamp01(room / total.Yielding) : 0;
  const float spare = room - total.Yielding * kept;
  // In a room of 500 with spacing 10, items of fixed 100, content 80 and `Grow` 2 leave 300 spare,
  // so a share is 150 and the last item gets 300.
  const float perShare = total.Share > 0 ? std::max(0.0f, spare) / total.Share : 0;
  // Shares use up positive spare room, so alignment matters only without shares or on overflow.
  float distance = LeadFor(mainAxis, spare - perShare * total.Share);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const float length = claims[i].Fixed + claims[i].Yielding * kept + claims[i].Share * perShare;
    Put(*items[i], mainAxis, distance, length);
    distance += length + Spacing;
  }
}

void LinearLayout::ArrangeAcross(int axis) {
  const float room = InnerLength(axis);
  for (RectTransform* item : Items()) {
    const float length = OwnLength(*item, axis).value_or(room);
    Put(*item, axis, LeadFor(axis, room - length), length);
  }
}

Row::Row() : LinearLayout(HORIZONTAL) {}

Column::Column() : LinearLayout(VERTICAL) {
  Align.Point = TOP;
}

Grid::Grid() {
  Align.Point = TOP;
}

void Grid::Describe(Fields& fields) {
  LayoutGroup::Describe(fields);
  fields.Required("cell", Cell);
  fields.Optional("spacing", Spacing);
  fields.Optional("columns", Columns);
}

int Grid::ColumnCount() const {
  constexpr float ROUNDING = 0.01f;
  if (Columns > 0) return Columns;
  const float pitch = std::max(1.0f, Cell.x + Spacing.x);
  // The last column has no gap after it, so one spacing is added first: cells of 100 with spacing
  // 10 in 320 give 330 / 110 = 3. The small allowance keeps float error from losing a column that
  // just fits.
  return std::max(1, static_cast<int>((InnerLength(HORIZONTAL) + Spacing.x + ROUNDING) / pitch));
}

float Grid::CellsLength(int axis, int itemCount) const {
  const int columns = ColumnCount();
  // Width counts every column, even unfilled ones. Rows round up: 7 items in 3 columns make 3
  // rows.
  const int count = axis == HORIZONTAL ? columns : (itemCount + columns - 1) / columns;
  return count * Cell[axis] + GapsBetween(count, Spacing[axis]);
}

float Grid::PreferredLength(int axis) const {
  return CellsLength(axis, Items().size()) + Padding.Total()[axis];
}

void Grid::Arrange(int axis) {
  const auto items = Items();
  const int columns = ColumnCount();
  const float lead = LeadFor(axis, InnerLength(axis) - CellsLength(axis, items.size()));
  for (int i = 0; i < std::ssize(items); ++i) {
    // With 3 columns, item 4 lands in column 1 of row 1, both counted from 0.
    const int place = axis == HORIZONTAL ? i % columns : i / columns;
    Put(*items[i], axis, lead + place * (Cell[axis] + Spacing[axis]), Cell[axis]);
  }
}

}  // namespace tarvo
