#pragma once

#include <gtest/gtest.h>

#include "support/game_driver.h"

namespace tarvo {

/// A fixture with a fresh engine that has no graphics and no content, and the driver's operations.
/// A fixture that needs more passes its own options.
class EngineTest : public testing::Test, public GameDriver {
 protected:
  explicit EngineTest(DriverOptions options = {}) : GameDriver(std::move(options)) {}

  /// Replaces the built-in resources by these templates, given as name and JSON.
  static void MountTemplates(const std::vector<std::pair<std::string, std::string>>& templates);

  /// Instantiates a template given as JSON.
  static Node& Spawn(std::string_view json, Node* parent = nullptr);
};

}  // namespace tarvo
