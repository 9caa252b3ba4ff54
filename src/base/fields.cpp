#include "base/fields.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/strings.h"

namespace tarvo {

FieldError::FieldError(std::string path, std::string reason)
    : JsonError(path + ": " + reason), path(std::move(path)), reason(std::move(reason)) {}

FieldError FieldError::Within(std::string_view step, const JsonError& cause) {
  const auto* inner = dynamic_cast<const FieldError*>(&cause);
  if (!inner) return {std::string(step), cause.what()};
  return {fmt::format("{}{}{}", step, inner->path.starts_with('[') ? "" : ".", inner->path), inner->reason};
}

const Field* Fields::Find(std::string_view name) const {
  const auto found = std::ranges::find(fields, name, &Field::Name);
  return found == fields.end() ? nullptr : &*found;
}

const FieldHandler* Fields::FindHandler(std::string_view name) const {
  const auto found = std::ranges::find(handlers, name, &FieldHandler::Name);
  return found == handlers.end() ? nullptr : &*found;
}

void Fields::Read(const Json& object, ReadContext& context) const {
  detail::ReadMembers(object, [&](const std::string& name, const Json& member) {
    const Field* field = Find(name);
    if (!field && context.Strict) throw JsonError("is not a known field");
    if (field && !member.IsNull()) field->Type->Read(field->Address, member, context);
  });
  for (const Field& field : fields) {
    if (field.IsRequired && object[field.Name].IsNull())
      throw FieldError(std::string(field.Name), "is missing");
  }
}

Json Fields::Write() const {
  Json::Members members;
  members.reserve(fields.size());
  for (const Field& field : fields) {
    members.emplace_back(field.Name, field.Type->Write(field.Address));
  }
  return members;
}

void Fields::CopyFrom(const Fields& source, CopyContext& context) const {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i].Type->Copy(fields[i].Address, source.fields[i].Address, context);
  }
}

void Fields::Add(const Field& field) {
  constexpr std::size_t USUAL_SIZE = 16;
  fields.reserve(USUAL_SIZE);
  fields.push_back(field);
}

void Fields::Add(FieldHandler handler) {
  handlers.push_back(std::move(handler));
}

namespace detail {

void ReadItems(const Json& array, const std::function<void(const Json&)>& read) {
  const auto& items = array.AsArray();
  for (std::size_t i = 0; i < items.size(); ++i) {
    try {
      read(items[i]);
    } catch (const JsonError& error) {
      throw FieldError::Within(fmt::format("[{}]", i), error);
    }
  }
}

void ReadMembers(const Json& object, const std::function<void(const std::string&, const Json&)>& read) {
  for (const auto& [name, member] : object.AsObject()) {
    try {
      read(name, member);
    } catch (const JsonError& error) {
      throw FieldError::Within(name, error);
    }
  }
}

std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max) {
  const auto number = json.AsInt64();
  if (number < min || std::cmp_greater(number, max)) throw JsonError("the number is out of range");
  return number;
}

int ReadEnum(const Json& json, std::span<const EnumEntry> entries) {
  if (json.IsNumber()) return json.AsInt();
  const std::string& name = json.AsString();
  if (const auto found = std::ranges::find(entries, name, &EnumEntry::name); found != entries.end()) {
    return found->value;
  }
  // Hand-written data may spell a name in another case.
  const auto similar = std::ranges::find_if(
      entries, [&name](const EnumEntry& entry) { return EqualsIgnoreCase(entry.name, name); });
  if (similar != entries.end()) return similar->value;

  std::string known;
  for (const auto& entry : entries) {
    known += fmt::format(" {}", entry.name);
  }
  throw JsonError(fmt::format("\"{}\" is not one of:{}", json.AsString(), known));
}

}  // namespace detail
}  // namespace tarvo
