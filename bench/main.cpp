#include <CLI/CLI.hpp>
#include <fmt/core.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "benchmark.h"

namespace tarvo {
namespace {

CLI::App& CommandLine() {
  static CLI::App app("Tarvo's benchmarks. Each prints a table, then one line of JSON.", "tarvo-bench");
  return app;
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
