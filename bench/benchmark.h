#pragma once

#include <string>
#include <vector>

#include "base/json.h"

namespace tarvo {

/// A text option of one benchmark's command line, which sets `Value` before the benchmark runs.
struct BenchmarkOption {
  const char* Name;
  std::string* Value;
  const char* Description;
};

/// One of these stands in each benchmark's file and makes it a subcommand of `tarvo-bench`.
/// `run` may print a table of its own, and returns the figures.
struct RegisterBenchmark {
  RegisterBenchmark(std::string name, std::string description, Json (*run)(),
                    const std::vector<BenchmarkOption>& options = {});
};

/// Whether this is the short form, `--short`: seconds and small counts, which show that a benchmark runs to
/// its end and gives each of its figures, though not figures to go by.
bool IsShortRun();

/// Seconds since some fixed moment, on the wall and of this process's CPU time.
double WallSeconds();
double CpuSeconds();

/// The sample below which that fraction of the samples lies; 0 when there are none.
double Percentile(std::vector<double> samples, double fraction);
/// To three decimals, for the figures.
double Rounded(double value);

}  // namespace tarvo
