// The base of everything that is loaded by name, and what a class needs to become loadable.
//
// An asset class names its kind and says how it is decoded; nothing is registered anywhere:
//
//   class Clip : public Asset {
//    public:
//     static constexpr std::string_view KIND = "clip";             // Built from "NAME.clip.json".
//     static std::shared_ptr<Clip> Decode(const AssetData& data);  // Or: void Describe(Fields& fields);
//   };
//
// Assets are shared by everyone who loads them and belong to the main thread.
#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "base/fields.h"
#include "base/json.h"

namespace tarvo {

class Package;

/// An asset or a package that is missing or cannot be read. The message names it.
class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One asset as a package stores it.
struct AssetData {
  std::string Path;       ///< Within its package and without extension: "ui/parts/card".
  std::string Kind;       ///< Which classes can decode it: "template", "texture".
  std::string Extension;  ///< With its dot: ".json".
  std::string Bytes;
  std::string Meta;    ///< JSON about bytes that are not JSON themselves; may be empty.
  std::string Source;  ///< The file it was built from, for messages: "assets/ui/parts/card.json".

  /// The last part of the path: "card".
  std::string Name() const;

  /// Everything but the bytes.
  void Describe(Fields& fields);
};

class Asset {
 public:
  virtual ~Asset() = default;

  /// The file name without folder and extension. Set once decoding has succeeded.
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }

  /// True once its package was unloaded together with its objects. Whoever still holds it should let go.
  bool IsUnloaded() const { return unloaded; }

 private:
  friend class AssetScope;
  friend class Package;

  std::string name;
  std::shared_ptr<Package> package;
  bool unloaded = false;
};

/// An asset class as a value, for code that queues loads of any type.
struct AssetType {
  std::type_index Class;
  std::string_view Kind;
  std::shared_ptr<Asset> (*Decode)(const AssetData& data);

  template <class T>
  static AssetType Of() {
    return {typeid(T), T::KIND, [](const AssetData& data) -> std::shared_ptr<Asset> {
              if constexpr (requires { T::Decode(data); }) {
                return T::Decode(data);
              } else {
                auto asset = std::make_shared<T>();
                ReadContext context;
                context.Strict = true;
                ReadValue(*asset, Json::Parse(data.Bytes), context);
                return asset;
              }
            }};
  }

  bool operator==(const AssetType& other) const { return Class == other.Class; }
};

/// While it lives, asset names are looked up from the point of view of one package: its own assets come
/// before the built-in ones. Decoding opens a scope by itself; an asset that resolves names later opens its
/// own.
class AssetScope {
 public:
  explicit AssetScope(const Asset& asset) : AssetScope(asset.package) {}
  explicit AssetScope(std::shared_ptr<Package> package);
  AssetScope(const AssetScope&) = delete;
  AssetScope& operator=(const AssetScope&) = delete;
  ~AssetScope();

  /// The package of the innermost scope, or null.
  static Package* Current();

 private:
  std::shared_ptr<Package> package;
  Package* outer;
};

/// For loading an asset while a field is read: the message of a failure then gains the path to the field.
auto ReportingAsJsonError(const auto& load) {
  try {
    return load();
  } catch (const AssetError& error) {
    throw JsonError(error.what());
  }
}

namespace detail {

std::shared_ptr<Asset> RequireAsset(std::string_view name, const AssetType& type);

template <class T>
struct AssetFieldTraits {
  static void Read(std::shared_ptr<T>& asset, const Json& json, ReadContext& context) {
    if constexpr (Record<T> && std::default_initializable<T>) {
      if (json.IsObject()) return ReadValue(*(asset = std::make_shared<T>()), json, context);
    }
    asset = json.IsNull() ? nullptr
                          : std::static_pointer_cast<T>(RequireAsset(json.AsString(), AssetType::Of<T>()));
  }
};

}  // namespace detail

template <class T>
concept AssetClass = std::derived_from<T, Asset>;

/// A field that holds an asset is written as the asset's name; one with a field table may also be written in
/// place.
template <AssetClass T>
struct FieldTraits<std::shared_ptr<T>> : detail::AssetFieldTraits<T> {};
template <AssetClass T>
requires Record<T>
struct FieldTraits<std::shared_ptr<T>> : detail::AssetFieldTraits<T> {
};

}  // namespace tarvo
