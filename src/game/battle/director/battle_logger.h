#pragma once

#include <fstream>
#include <optional>
#include <string_view>

#include "game/shell/singleton.h"

namespace tarvo {

/// A developer's record of a battle's moves, kept in a text file. Switched off in this build: it opens no
/// file and writes nothing.
class BattleLogger : public LazySingleton<BattleLogger> {
 public:
  static constexpr bool CAN_LOG = false;

  void StartLogging() {}
  void Log(bool /*isPlayer*/, std::string_view /*msg*/) {}
  bool IsLogging() const { return writer.has_value(); }
  /// Closes the file, if one is open.
  void FinishLogging() { writer.reset(); }

 private:
  std::optional<std::ofstream> writer;
};

}  // namespace tarvo
