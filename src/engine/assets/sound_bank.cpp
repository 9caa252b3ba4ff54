/*
 * Converts a sound bank to and from an archive. Write and Read must walk the events and their
 * layers in the same order, because a recording finds its layer by position alone; the names of
 * the entries are not read back.
 */
#include "engine/assets/sound_bank.h"

#include "engine/assets/archive.h"

namespace tarvo {

void SoundLayer::Describe(Fields& fields) {
  // Ogg is left out because the recording travels as an archive entry of its own.
  fields.Optional("parameter", Parameter);
}

void SoundEvent::Describe(Fields& fields) {
  fields.Required("path", Path);
  fields.Required("bus", Bus);
  fields.Optional("loops", Loops);
  fields.Optional("fadeOutSeconds", FadeOutSeconds);
  fields.Optional("reverbSend", ReverbSend);
  fields.Optional("pitchSpread", PitchSpread);
  fields.Optional("maxVoices", MaxVoices);
  fields.Required("layers", Layers);
}

void SoundBank::Describe(Fields& fields) {
  fields.Optional("buses", Buses);
  fields.Optional("events", Events);
}

// The first entry describes the bank; the layers of its events follow in order.

SoundBank SoundBank::Read(std::string_view bytes) {
  Archive archive = Archive::Read(bytes);
  auto entry = archive.Entries.begin();
  const auto next = [&] {
    if (entry == archive.Entries.end()) throw AssetError("the sound bank is incomplete");
    return std::move((entry++)->Bytes);
  };
  try {
    auto bank = FromJson<SoundBank>(Json::Parse(next()));
    for (SoundEvent& event : bank.Events) {
      // With two events of two and one layers, entry 0 is the description, entries 1 and 2 go to
      // the first event and entry 3 to the second.
      for (SoundLayer& layer : event.Layers)
        layer.Ogg = next();
    }
    return bank;
  } catch (const JsonError& error) {
    throw AssetError(fmt::format("not a sound bank: {}", error.what()));
  }
}

std::string SoundBank::Write() const {
  Archive archive{.Entries = {{"bank", "text", ".json", ToJson(*this).Dump()}}};
  for (const SoundEvent& event : Events) {
    // "event:/UI/UI_Scroll" becomes "UI/UI_Scroll"; a path without a slash stays whole, since npos
    // + 1 is 0.
    const std::string path = event.Path.substr(event.Path.find('/') + 1);
    for (const SoundLayer& layer : event.Layers) {
      const std::string suffix = layer.Parameter.empty() ? "" : "." + layer.Parameter;
      archive.Entries.push_back({path + suffix, "sound", ".ogg", layer.Ogg});
    }
  }
  return archive.Write(Archive::Compression::None);
}

}  // namespace tarvo
