/*
 * Draws a text through a chain of cached results: translation, styled characters, layout,
 * geometry. Each step compares the input it was made for with the present one and is redone only
 * when they differ. `Current` refreshes the characters and look, and must run before `FormatFor`,
 * which reads the cache without checking it.
 */
#include "engine/text/label.h"

#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/localization/localization.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"
#include "engine/text/font.h"
#include "engine/text/text_mesh.h"

namespace tarvo {
namespace {

const RegisterComponent<Label> REGISTRATION("Label");

struct UsualFont {
  std::shared_ptr<Font> Lettering = Resources::Require<Font>("ui/fonts/body");
};

/// How far a text shrinks when its template names no "minSize".
constexpr float USUAL_SHRINK = 0.6f;

// Capitals lie 32 below their small letters in both ranges, as 'é' (U+00E9) and 'É' (U+00C9). '÷'
// is left out because it would turn into '×', and 'ÿ' lies past the range because its capital is
// not 32 below it.
char32_t ToCapital(char32_t character) {
  const bool isPlain = character >= U'a' && character <= U'z';
  const bool isAccented = character >= U'à' && character <= U'þ' && character != U'÷';
  return isPlain || isAccented ? character - (U'a' - U'A') : character;
}

/// Counts the changes of language and texts, so that no label needs a subscription.
struct TextRevision : Tracked {
  TextRevision() {
    Localization::OnChanged().Subscribe(this, [this] { ++Number; });
  }
  int Number = 0;
};

}  // namespace

void Label::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields.Optional("text", text);
  fields.Optional("term", term);
  fields.Optional("font", font);
  fields.Optional("size", size);
  fields.Optional("minSize", minSize);
  fields.Optional("align", align);
  fields.Optional("wrap", wraps);
  fields.Optional("ellipsis", ellipsis);
  fields.Optional("markup", markup);
  fields.Optional("capitals", capitals);
}

const std::string& Label::Text() const {
  if (term.empty()) return text;
  const int revision = Engine::Service<TextRevision>().Number;
  // A translation is kept until the revision moves on or `Retranslate` drops it.
  if (!translated || translated->For != revision) {
    translated = {revision, Localization::Translate(term, GetInParent<ParameterProvider>())};
  }
  return translated->Result;
}

void Label::SetText(std::string value) {
  text = std::move(value);
  // `Text` prefers a term, so one left here would hide the new text.
  term.clear();
}

void Label::SetTerm(std::string value) {
  term = std::move(value);
  text.clear();
  // The kept translation records its revision but not its term, so without this the old term's
  // words would stay.
  Retranslate();
}

Label::Cache& Label::Current() const {
  // With no "minSize", a size of 40 may shrink to 24.
  Style look{font,   size,    minSize.value_or(size * USUAL_SHRINK), align.Point, wraps, ellipsis,
             markup, capitals};
  if (!font) look.Lettering = Engine::Service<UsualFont>().Lettering;
  const std::string& shown = Text();
  if (cache && cache->Look == look && cache->Text == shown) return *cache;

  // Replacing the whole cache also drops the width, height, layout and geometry that were worked
  // out from the old characters.
  cache = Cache{shown, std::move(look), markup ? ParseMarkup(shown) : PlainText(shown)};
  for (StyledCharacter& character : cache->Characters) {
    if (capitals) character.Code = ToCapital(character.Code);
  }
  return *cache;
}

TextFormat Label::FormatFor(Vec2 box) const {
  const Style& look = cache->Look;
  const Font& lettering = *look.Lettering;
  // These pointers lead into the font that the cached look keeps alive, so a format must not be
  // kept beyond the cache. A minimum size of 0 turns shrinking off, which makes preferred lengths
  // come out at full size.
  return {.Regular = &lettering.Regular->Metrics,
          .Bold = lettering.Bold ? &lettering.Bold->Metrics : nullptr,
          .Size = look.Size,
          .MinSize = std::isinf(box.y) ? 0 : look.MinSize,
          .LineHeight = lettering.LineHeight,
          .Tracking = lettering.Tracking,
          .Wraps = look.Wraps,
          .Ellipsis = look.Ellipsis,
          .Alignment = look.Align,
          .Box = box};
}

const TextLayout& Label::GetLayout() const {
  Cache& now = Current();
  const Vec2 box = glm::max(RectOf(*this).Size(), Vec2(0));
  if (!now.Placed || now.Placed->For != box) {
    now.Placed = {box, TextLayout::Of(now.Characters, FormatFor(box))};
    // The geometry was built from the old placement, and its own key, the face colour, would not
    // reveal the change.
    now.Geometry.reset();
  }
  return now.Placed->Result;
}

float Label::PreferredLength(int axis) const {
  Cache& now = Current();
  if (axis == HORIZONTAL) {
    // Without a limit on the width, lines end only at newlines.
    if (!now.Width) now.Width = TextLayout::Of(now.Characters, FormatFor(Vec2(UNLIMITED))).Extent.x;
    return *now.Width;
  }
  const float width = RectOf(*this).Width();
  if (!now.Height || now.Height->For != width) {
    now.Height = {width, TextLayout::Of(now.Characters, FormatFor({width, UNLIMITED})).Extent.y};
  }
  return now.Height->Result;
}

void Label::Draw(DrawList& list, const DrawState& state) {
  // With a `TextMesh` on the node, that component draws the label, so drawing here too would show
  // it twice.
  if (!Get<TextMesh>()) DrawText(list, state.ToWorld(GetNode()), state.Tint);
}

void Label::DrawText(DrawList& list, const Mat4& toWorld, Color tint) const {
  if (Alpha() <= 0) return;
  // This comes first because it refreshes the cache and drops stale geometry before the check
  // below.
  const TextLayout& layout = GetLayout();
  // The alpha is left out of the key and applied through the tint, so a fading label keeps its
  // geometry.
  const Color face = GetColor().WithAlpha(1);
  if (!cache->Geometry || cache->Geometry->For != face) {
    cache->Geometry = {face, TextGeometry(layout, *cache->Look.Lettering, face)};
  }
  const Mat4 fromCorner = glm::translate(toWorld, Vec3(RectOf(*this).LocalRect().Min(), 0));
  cache->Geometry->Result.Draw(list, fromCorner, tint.WithAlpha(tint.a * Alpha()), GetMaterial().get());
}

}  // namespace tarvo
