#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/assets/asset.h"

namespace tarvo {

/// The built-in list of the arenas that are in use.
class ArenaLinker : public Asset {
 public:
  static constexpr std::string_view KIND = "arena_linker";

  /// Null when the build has none.
  static std::shared_ptr<ArenaLinker> Get();
  static bool IsArenaValid(std::string_view name);
  /// Empty when there is none.
  static std::string GetFirstOrDefaultArena();
  /// 0 for an arena that is not listed.
  static int GetArenaIndex(std::string_view name);

  void Describe(Fields& fields);

  std::vector<std::string> ActiveArenas;
};

}  // namespace tarvo
