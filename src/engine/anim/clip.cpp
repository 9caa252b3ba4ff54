/*
 * Builds clips from JSON as a list of curves, mostly one for each channel, and a list of timed
 * calls. Read passes each property to ReadProperty, which splits vectors and colours into lists of
 * single numbers and hands them to SetCurve under names such as "position.x". SetCurve takes the
 * channel letter off again and stores the track. Curves and calls both push lastMoment forward,
 * which serves as the length when none was authored.
 */
#include "engine/anim/clip.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/scene/references.h"

namespace tarvo {
namespace {

// A letter's place modulo 4 is its channel: "x" and "r" are both 0, and "g", at place 5, is 1.
// ReadProperty uses the first four letters for colours too.
constexpr std::string_view CHANNEL_LETTERS = "xyzwrgba";

/// Takes a trailing ".x" or ".r" off a property name.
int TakeChannel(std::string_view& property) {
  if (property.size() < 3 || property[property.size() - 2] != '.') return Clip::ALL_CHANNELS;
  const auto letter = CHANNEL_LETTERS.find(property.back());
  if (letter == CHANNEL_LETTERS.npos) return Clip::ALL_CHANNELS;
  property.remove_suffix(2);
  return static_cast<int>(letter % 4);
}

std::vector<float> ReadChannels(const Json& value) {
  if (value.IsBool()) return {value.AsBool() ? 1.0f : 0.0f};
  if (value.IsNumber()) return {value.AsFloat()};
  if (value.IsString()) {
    const auto color = FromJson<Color>(value);
    return {color.r, color.g, color.b, color.a};
  }
  if (value.Size() < 2 || value.Size() > 4) throw JsonError("expected two to four numbers");
  return FromJson<std::vector<float>>(value);
}

/// Turns keys of whole values into one list of keys for each channel.
std::vector<Json> SplitChannels(const Json& keys) {
  // The key [0.5, [1, 2]] becomes [0.5, 1] in the first list and [0.5, 2] in the second. Whatever
  // follows the value, an ease or tangents, is copied into each.
  std::vector<Json> channels;
  detail::ReadItems(keys, [&](const Json& key) {
    const auto values = ReadChannels(key.At(1));
    if (channels.empty()) channels.resize(values.size());
    if (values.size() != channels.size()) throw JsonError("all values of a track must be of one size");
    for (std::size_t i = 0; i < values.size(); ++i) {
      Json& single = channels[i].Push(key);
      single.AsArray()[1] = values[i];
      // An ease shapes the piece that leads up to its key, so with this one the earlier flag holds
      // right until the new key.
      if (key.At(1).IsBool() && key.Size() == 2) single.Push("step");
    }
  });
  return channels;
}

}  // namespace

void Clip::TimedCall::Describe(Fields& fields) {
  fields.Required("time", Time);
  fields.Required("call", Handler);
  fields.Optional("with", Argument);
}

std::shared_ptr<Clip> Clip::Decode(const AssetData& data) {
  return Read(Json::Parse(data.Bytes));
}

std::shared_ptr<Clip> Clip::Read(const Json& json) {
  auto clip = std::make_shared<Clip>();
  Json tracks = Json::Object();
  Fields fields;
  fields.Optional("length", clip->authoredLength);
  fields.Optional("loop", clip->Loops);
  fields.Optional("partial", clip->IsPartial);
  fields.Optional("tracks", tracks);
  fields.Optional("events", clip->calls);
  ReadContext context;
  context.Strict = true;
  fields.Read(json, context);

  detail::ReadMembers(tracks, [&](const std::string& path, const Json& properties) {
    detail::ReadMembers(properties, [&](const std::string& property, const Json& value) {
      clip->ReadProperty(path, property, value);
    });
  });
  // Stable, so that calls at the same moment keep the order of the file. The next line relies on
  // the last call being the latest.
  std::ranges::stable_sort(clip->calls, {}, &TimedCall::Time);
  if (!clip->calls.empty()) clip->lastMoment = std::max(clip->lastMoment, clip->calls.back().Time);
  return clip;
}

void Clip::ReadProperty(const std::string& path, const std::string& property, const Json& json) {
  // [1, 2, 3] starts with a number, so it is one constant value and is wrapped as a single key at
  // time 0. [[0, 1], [2, 5]] starts with a list, so it is a list of keys.
  const bool isKeyed = json.IsArray() && json.At(0).IsArray();
  const auto channels = SplitChannels(isKeyed ? json : Json::Array({Json::Array({0, json})}));
  for (std::size_t i = 0; i < channels.size(); ++i) {
    // A single channel keeps the name as written: "position.x" drives one axis, while a plain
    // number for "scale" drives them all.
    const auto name = channels.size() == 1 ? property : property + '.' + CHANNEL_LETTERS[i];
    SetCurve(path, name, FromJson<Curve>(channels[i]));
  }
}

void Clip::SetCurve(std::string_view path, std::string_view property, Curve curve) {
  const int channel = TakeChannel(property);
  // The channel is part of the match, so curves for "position" and "position.x" can stand side by
  // side. Pose::Sample applies them in list order, and the later one wins.
  std::erase_if(tracks, [&](const Track& track) {
    return track.Channel == channel && track.Path == path && track.Property == property;
  });
  lastMoment = std::max(lastMoment, curve.EndTime());
  tracks.push_back({std::string(path), std::string(property), channel, std::move(curve)});
}

void FieldTraits<std::shared_ptr<Clip>>::Read(std::shared_ptr<Clip>& clip, const Json& json, ReadContext&) {
  clip = json.IsNull()     ? nullptr
         : json.IsString() ? Resources::Require<Clip>(json.AsString())
                           : Clip::Read(json);
}

std::size_t Clip::MemorySize() const {
  std::size_t size = sizeof(Clip) + tracks.capacity() * sizeof(Track) + calls.capacity() * sizeof(TimedCall);
  for (const Track& track : tracks)
    size +=
        track.Path.capacity() + track.Property.capacity() + track.Values.Keys.capacity() * sizeof(Keyframe);
  for (const TimedCall& call : calls)
    size += call.Handler.capacity();
  return size;
}

}  // namespace tarvo
