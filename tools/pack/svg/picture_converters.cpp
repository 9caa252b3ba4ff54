// Pictures: single SVG and PNG files, sheets of symbols, and folders that share one texture.

#include "pack/svg/atlas.h"

namespace tarvo {
namespace {

void ConvertSvg(Conversion& conversion) {
  SvgPicture picture = SvgPicture::FromFile(conversion, conversion.Source());
  EmitPicture(conversion, std::move(picture.Pixels), {}, picture.Sprite, picture.Repeat);
}

// A PNG has no data-* attributes to read, so its sprite gets the default settings.
void ConvertPng(Conversion& conversion) {
  ImageData image = ImageData::FromPng(conversion.Read());
  Bitmap bitmap(image.Width, image.Height);
  bitmap.Pixels = std::move(image.Pixels);
  EmitPicture(conversion, std::move(bitmap));
}

// A sheet in which no symbol has a usable id yields an empty list, which EmitAtlas reports as a
// failure.
void ConvertSheet(Conversion& conversion) {
  EmitAtlas(conversion, SvgPicture::FromSymbols(conversion, conversion.Source()));
}

// Sheets and single files may be mixed. A file goes by its stem and a symbol by its id, so a file
// "star.svg" and a symbol "star" clash in EmitAtlas.
void ConvertAtlasFolder(Conversion& conversion) {
  std::vector<SvgPicture> pictures;
  for (const std::string& file : conversion.List(conversion.Source())) {
    if (file.ends_with(".sheet.svg")) {
      std::ranges::move(SvgPicture::FromSymbols(conversion, file), std::back_inserter(pictures));
    } else {
      pictures.push_back(SvgPicture::FromFile(conversion, file));
    }
  }
  EmitAtlas(conversion, std::move(pictures));
}

// Must stay above CONVERTERS: objects in one file are initialised in the order of their
// definitions, and the registrations read this list.
const std::vector<std::string> SOURCES = {"svg", "image", "data/includes.cpp"};
const ConverterRegistration CONVERTERS[] = {
    ConverterRegistration({"*.svg", SOURCES, ConvertSvg}),
    ConverterRegistration({"*.png", SOURCES, ConvertPng}),
    ConverterRegistration({"*.sheet.svg", SOURCES, ConvertSheet}),
    ConverterRegistration({"*.atlas/", SOURCES, ConvertAtlasFolder}),
};

}  // namespace
}  // namespace tarvo
