// "NAME.typeface.json" names a font file: one beside it, or one of the system's by its absolute path.

#include "pack/converter.h"
#include "pack/font/typeface_builder.h"

namespace tarvo {
namespace {

void ConvertTypeface(Conversion& conversion) {
  const std::string file = conversion.ReadJson().At("file").AsString();
  const std::string bytes = conversion.Read(file.starts_with('/') ? file : conversion.Beside(file));
  conversion.Emit("typeface", BuildTypeface(bytes).Encode());
}

const ConverterRegistration TYPEFACE({.Pattern = "*.typeface.json",
                                      .Sources = {"font"},
                                      .Convert = ConvertTypeface});

}  // namespace
}  // namespace tarvo
