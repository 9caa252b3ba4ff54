/*
 * Builds small projects of source files with the content builder and checks what comes out: where
 * each asset is placed, the packages and their manifest, what is reused from the cache, the errors
 * and warnings, the pixels of pictures and the merged text tables. Each test writes its sources
 * into a scratch project, calls Build and then reads either the output files or the built-in
 * resources. The resources are read through shared state, so a lookup has to follow the Build
 * whose result it is meant to see.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/image_data.h"
#include "engine/assets/package_manifest.h"
#include "engine/assets/package_request.h"
#include "engine/assets/text_asset.h"
#include "pack/source_tree.h"
#include "scratch_project.h"

namespace tarvo {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

std::string Svg(std::string_view attributes, std::string_view body) {
  return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" {}>{}</svg>)", attributes, body);
}

// Both path and kind must match. A missing entry throws instead of giving null, which lets a test
// check for presence with EXPECT_NO_THROW.
const AssetData& BuiltIn(std::string_view path, std::string_view kind) {
  for (const AssetData& entry : Resources::Entries()) {
    if (entry.Path == path && entry.Kind == kind) return entry;
  }
  throw AssetError(fmt::format("no {} {}", kind, path));
}

/// The sprite's pixel at (x, y) from its top left corner, as 0xRRGGBBAA.
uint32_t PixelOf(const SpriteData& sprite, int x, int y) {
  // The sprite holds only the path of its texture, which is an image entry of its own and may be
  // shared with other sprites.
  const ImageData image = ImageData::Decode(BuiltIn(sprite.Texture, ImageData::KIND));
  // The sprite's corner is added without a bounds check against its rectangle, so -1 reads the
  // pixel just outside it.
  const glm::ivec2 at = glm::ivec2(sprite.Rect) + glm::ivec2(x, y);
  const uint8_t* pixel = &image.Pixels.at(4 * (at.y * image.Width + at.x));
  // The first byte is widened before the shift because 255 << 24 does not fit in an int; the
  // smaller shifts do.
  return uint32_t{pixel[0]} << 24 | pixel[1] << 16 | pixel[2] << 8 | pixel[3];
}

// Reads the manifest from the output anew on each call, so one kept from before a rebuild can be
// compared with the one after it.
std::shared_ptr<PackageManifest> Manifest(const ScratchProject& project) {
  auto request = PackageRequest::FromMemory(project.Output("packages/high"));
  request.Wait();
  return request.Result()->Load<PackageManifest>(PackageManifest::ASSET_NAME);
}

TEST(ContentBuilder, FoldersDecideWhereAnAssetGoes) {
  // Each row gives a source, its package and its path. The innermost .package folder names the
  // package, in lower case, and the path starts after it, or after Resources. The ending that
  // tells the type is dropped whole, so "hit.clip.json" becomes "hit", while "Master
  // Bank.strings.score" keeps ".strings".
  const std::array<const char*, 3> cases[] = {
      {"ui/parts/card.json", "", "ui/parts/card"},
      {"effects/hit.clip.json", "", "effects/hit"},
      {"art/Resources/Icons/Ranks/gold.svg", "", "Icons/Ranks/gold"},
      {"sounds/Resources/Master Bank.strings.score", "", "Master Bank.strings"},
      {"arenas/Pier.package/props/lamp.sheet.svg", "pier", "props/lamp"},
      {"arenas/pier.package/icons.package/small.atlas/", "icons", "small"},
  };
  for (const auto& [source, package, path] : cases) {
    EXPECT_EQ(Placement::Of(source).Package, package) << source;
    EXPECT_EQ(Placement::Of(source).Path, path) << source;
  }
}

TEST(ContentBuilder, WritesPackagesWithManifestAndLists) {
  ScratchProject project(
      {{"a/top.package/x.json", R"({"children": [{"use": "middle:y"}], "url": "http://x"})"},
       {"a/middle.package/y.json", R"({"use": "bottom:z"})"},
       {"a/bottom.package/z.txt", "z"},
       {"b/bottom.package/w.txt", "w"},
       {"title_data/server/Prices.json", "{ \"a\": 1 }"}});
  ASSERT_THAT(project.Build().Errors, IsEmpty());

  const auto manifest = Manifest(project);
  EXPECT_THAT(manifest->GetAllNames(), ElementsAre("bottom.v0", "middle.v0", "top.v0"));
  // Dependencies are followed all the way: top names only middle, and bottom comes in through
  // middle.
  EXPECT_THAT(manifest->GetAllDependencies("top.v0"), ElementsAre("bottom.v0", "middle.v0"));
  EXPECT_EQ(Json::Parse(project.Output("packages/BundleSizes.json"))["top.v0"].AsInt64(),
            std::ssize(project.Output("tiers/low/top.v0")));
  EXPECT_EQ(project.Output("title_data/server/Prices.json"), R"({"a":1})");
  EXPECT_EQ(Resources::Require<TextAsset>("packages/bottom/w")->Text, "w");
  EXPECT_THAT(Resources::Require<TextAsset>("AssetBundlesConfig")->Text,
              HasSubstr("Resources/packages/bottom/w.txt"));

  project.Write("a/bottom.package/z.txt", "changed");
  std::filesystem::remove_all(project.Options.Assets / "a/top.package");
  project.Build();
  EXPECT_NE(Manifest(project)->GetHash("bottom.v0"), manifest->GetHash("bottom.v0"));
  // The middle package refers to bottom, yet its hash stays the same when only bottom's content
  // changes.
  EXPECT_EQ(Manifest(project)->GetHash("middle.v0"), manifest->GetHash("middle.v0"));
  EXPECT_EQ(project.Output("packages/top.v0"), "absent");
}

TEST(ContentBuilder, ConvertsOnlyWhatChangedAndGivesTheSameBytesEitherWay) {
  const std::string square = Svg(R"(viewBox="0 0 4 4")", R"(<rect width="4" height="4"/>)");
  ScratchProject project({{"toon.glsl", "#include \"_light.glsl\" main"},
                          {"_light.glsl", "light"},
                          {"icons.atlas/a.svg", square},
                          {"notes.txt", "notes"}});
  // Four files give three conversions: the shader, the atlas as a whole and the notes. The file
  // with the leading underscore is only included by others.
  EXPECT_EQ(project.Build().Converted, 3);
  const std::string fresh = project.Output("resources.pack");
  EXPECT_EQ(project.Build().Converted, 0);
  EXPECT_EQ(project.Output("resources.pack"), fresh);

  // Resizing the cached results to 40 bytes spoils their content but leaves the files in place, so
  // the builder has to notice the damage when it reads them.
  for (const auto& file : std::filesystem::recursive_directory_iterator(project.Options.Cache)) {
    if (file.path().extension() == ".result") std::filesystem::resize_file(file, 40);
  }
  EXPECT_EQ(project.Build().Converted, 3) << "a damaged cache is only a miss";
  EXPECT_EQ(project.Output("resources.pack"), fresh);

  project.Write("_light.glsl", "shade");
  project.Write("icons.atlas/b.svg", square);
  // The shader is converted again because a file it includes has changed, and the atlas because it
  // has gained a picture. The notes still come from the cache.
  EXPECT_EQ(project.Build().Converted, 2);
  EXPECT_EQ(Resources::Require<TextAsset>("toon.glsl")->Text, "shade main");
  EXPECT_NO_THROW(BuiltIn("icons/b", SpriteData::KIND));
}

TEST(ContentBuilder, ABadSourceGivesFilePlaceAndReason) {
  const std::array<std::string, 3> cases[] = {
      {"ui/card.json", "{\n  \"name\" 1 }", "line 2"},
      {"art/gem.svg", Svg("viewBox='0 0 4 4'", "\n\n<g></rect>"), "line 3"},
      {"art/gem.svg", Svg("viewBox='0 0 4 4' data-border='3'", ""), "data-border is wider"},
      {"art/gems.sheet.svg", Svg("", "<symbol id='ruby'/>"), "symbol ruby: needs a viewBox"},
      {"toon.glsl", "\n#include \"_gone.glsl\"", "line 2: there is no file assets/_gone.glsl"},
      {"toon.glsl", "#include \"toon.glsl\"", "circle"},
      {"boat.gltf", R"({"buffers": [{"uri": "boat.bin"}]})", "buffers[0]: names another file"},
      {"boat.blend", "", "no converter"},
      {"z/Resources/taken.txt", "", "is also made by assets/taken.txt"},
  };
  for (const auto& [file, bytes, message] : cases) {
    ScratchProject project({{file, bytes}, {"taken.txt", ""}});
    // ElementsAre with one matcher also requires that a single fault is reported once and brings
    // no further errors with it.
    EXPECT_THAT(project.Build().Errors, ElementsAre(AllOf(HasSubstr("assets/" + file), HasSubstr(message))));
    // One bad source is enough to keep the whole pack from being written.
    EXPECT_EQ(project.Output("resources.pack"), "absent");
  }
}

TEST(Pictures, CarryTheirBordersAndHaveNoDarkFringe) {
  ScratchProject project(
      {{"panel.svg", Svg(R"(width="20" height="10" data-scale="2" data-border="1 2 3 4" data-pivot="0.5 0")",
                         R"(<rect width="10" height="5" fill="#ff8000" fill-opacity="0.5"/>)")},
       {"unused.txt", ""}});
  ASSERT_THAT(project.Build().Errors, IsEmpty());

  const SpriteData sprite = SpriteData::Decode(BuiltIn("panel", SpriteData::KIND));
  // With a scale of 2 the 20 by 10 picture takes 40 by 20 pixels of the texture, while its Size
  // stays in the units of the source.
  EXPECT_EQ(sprite.Rect, glm::vec4(0, 0, 40, 20));
  EXPECT_EQ(sprite.Size, glm::vec2(20, 10));
  // The second and fourth numbers change places between the source's "1 2 3 4" and the sprite's
  // border.
  EXPECT_EQ(sprite.Border, glm::vec4(1, 4, 3, 2));
  EXPECT_EQ(sprite.Pivot, glm::vec2(0.5, 0));
  EXPECT_EQ(PixelOf(sprite, 19, 0), 0xFF800080u);
  // The painted half is 10 units wide, so pixel 19 is its last and pixel 20 the first clear one.
  // The clear pixel keeps the orange with zero alpha; black there would darken the edge when the
  // texture is filtered.
  EXPECT_EQ(PixelOf(sprite, 20, 0), 0xFF800000u);
}

TEST(Pictures, SymbolsOfASheetShareATextureAndItsDefinitions) {
  // The raw string needs the delimiter svg because the text itself contains )" after url(#red,
  // which would end a plain one. The symbol inside the comment has no viewBox, so reading it would
  // be an error.
  ScratchProject project(
      {{"_paints.svg", R"(<linearGradient id="red"><stop stop-color="#f00"/></linearGradient>)"},
       {"gems.sheet.svg", Svg("", R"svg(<!-- include "_paints.svg" -->
      <!-- <symbol id="retired"/> -->
      <symbol id="ruby" viewBox="-4 -4 8 8"><rect x="-4" y="-4" width="8" height="8" fill="url(#red)"/></symbol>
      <symbol id="opal" viewBox="0 0 30 14"><rect width="30" height="14" fill="#00f"/></symbol>)svg")}});
  ASSERT_THAT(project.Build().Errors, IsEmpty());

  const SpriteData ruby = SpriteData::Decode(BuiltIn("gems/ruby", SpriteData::KIND));
  const SpriteData opal = SpriteData::Decode(BuiltIn("gems/opal", SpriteData::KIND));
  EXPECT_EQ(ruby.Texture, opal.Texture);
  EXPECT_EQ(opal.Size, glm::vec2(30, 14));
  // For the ruby, offset 0 reads the corners (0, 0) and (7, 7), and offset -1 reads (-1, -1) and
  // (8, 8). The edge colour must go on outside the rectangle, so that filtering at the edge does
  // not pick up a neighbour.
  for (const int offset : {-1, 0}) {  // One pixel outside is sampled too.
    EXPECT_EQ(PixelOf(ruby, offset, offset), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(ruby, 7 - offset, 7 - offset), 0xFF0000FFu);
    EXPECT_EQ(PixelOf(opal, 29 - offset, 13 - offset), 0x0000FFFFu);
  }
}

TEST(TextTables, MergeTheFilesOfEachLanguageAndWarnOfGaps) {
  ScratchProject project(
      {{"text/languages.json", R"([{"code": "en", "name": "English"}, {"code": "es", "name": "Spanish"}])"},
       {"text/en/home.json", R"({"PLAY": "Play"})"},
       {"text/en/shop.json", R"({"BUY": "Buy", "PLAY": "Go"})"},
       {"text/es/home.json", R"({"PLAY": "Jugar"})"}});
  // A term found twice within a language is a warning, not an error, and the file that comes first
  // keeps its text: PLAY stays "Play" and never becomes "Go".
  EXPECT_THAT(project.Build().Warnings,
              ElementsAre("assets/text/en/shop.json: PLAY: is already in assets/text/en/home.json",
                          "assets/text/en/shop.json: BUY: has no text in Spanish"));
  // Nothing has changed since the first build, so the warnings have to be kept along with the
  // cached result.
  EXPECT_EQ(project.Build().Warnings.size(), 2u) << "also from the cache";

  const Json table = Json::Parse(BuiltIn("LocalizationSourceText", "localization").Bytes);
  EXPECT_EQ(table["languages"].At(0)["terms"], Json::Parse(R"({"BUY": "Buy", "PLAY": "Play"})"));
  EXPECT_EQ(table["languages"].At(1)["terms"]["PLAY"], "Jugar");
  // No source folder here is a .package; the text tables bring about this package by themselves.
  EXPECT_THAT(Manifest(project)->GetAllNames(), ElementsAre("localization.v0"));
}

}  // namespace
}  // namespace tarvo
