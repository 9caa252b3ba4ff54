#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>

#include "benchmark.h"

namespace tarvo {
namespace {

bool isShortRun = false;

std::unique_ptr<CLI::App> NewCommandLine() {
  auto app = std::make_unique<CLI::App>("Tarvo's benchmarks. Each prints a table, then one line of JSON.",
                                        "tarvo-bench");
  app->add_flag("--short", isShortRun, "Seconds and small counts, which show that it runs to its end");
  // Each benchmark's command inherits this, so that the short form may be asked for after its name too.
  app->fallthrough();
  return app;
}

/// Made by the first benchmark that registers.
CLI::App& CommandLine() {
  static const std::unique_ptr<CLI::App> app = NewCommandLine();
  return *app;
}

void Print(const Json& figures) {
  for (const auto& [name, value] : figures.AsObject()) {
    fmt::print("{:<20} {:>12}\n", name, value.Dump());
  }
  fmt::print("{}\n", figures.Dump());
}

}  // namespace

RegisterBenchmark::RegisterBenchmark(std::string name, std::string description, Json (*run)(),
                                     const std::vector<BenchmarkOption>& options) {
  CLI::App* command = CommandLine().add_subcommand(std::move(name), std::move(description));
  for (const BenchmarkOption& option : options)
    command->add_option(option.Name, *option.Value, option.Description);
  command->callback([run] { Print(run()); });
}

bool IsShortRun() {
  return isShortRun;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty()) return 0;
  const auto rank = samples.begin() + std::lround(fraction * static_cast<double>(samples.size() - 1));
  std::ranges::nth_element(samples, rank);
  return *rank;
}

double Rounded(double value) {
  return std::round(value * 1000) / 1000;
}

}  // namespace tarvo

int main(int argc, char** argv) {
  CLI::App& app = tarvo::CommandLine();
  try {
    app.require_subcommand(1)->parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error);
  } catch (const std::exception& error) {
    fmt::print(stderr, "tarvo-bench: {}\n", error.what());
    return 1;
  }
}
