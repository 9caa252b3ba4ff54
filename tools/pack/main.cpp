// tarvo-pack: turns the assets folder into the built-in resources and the content packages.

#include <getopt.h>

#include <cstdlib>
#include <thread>

#include "base/strings.h"
#include "pack/content_builder.h"

namespace tarvo {
namespace {

constexpr int EXIT_USAGE = 2;
constexpr const char* USAGE = R"(usage: tarvo-pack --assets DIR --output DIR [--dump DIR] [--strict]
  --dump DIR  also write every asset as a file of its own, to look at
  --strict    fail on warnings too
The cache is $TARVO_PACK_CACHE, or pack-cache two folders above the output. $JOBS limits the threads.
)";

// An unset variable reads as an empty one, so callers need only one test.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

struct Command {
  BuildOptions Options;
  bool Strict = false;
};

// Returns nothing for a bad command line, upon which main prints the usage and exits with 2.
// Failures of the build itself exit with EXIT_FAILURE instead.
std::optional<Command> ParseCommand(int count, char** arguments) {
  // The empty last entry marks the end of the list for getopt_long.
  const option known[] = {{"assets", required_argument, nullptr, 'a'},
                          {"output", required_argument, nullptr, 'o'},
                          {"dump", required_argument, nullptr, 'd'},
                          {"strict", no_argument, nullptr, 's'},
                          {}};
  Command command;
  BuildOptions& options = command.Options;
  for (int letter = 0; (letter = getopt_long(count, arguments, "", known, nullptr)) != -1;) {
    // Stands for an unknown option or a missing argument; getopt_long has already printed which.
    if (letter == '?') return std::nullopt;
    if (letter == 'a') options.Assets = optarg;
    if (letter == 'o') options.Output = optarg;
    if (letter == 'd') options.Dump = optarg;
    if (letter == 's') command.Strict = true;
  }
  // Words left over after the options are refused too, not ignored.
  if (optind != count || options.Assets.empty() || options.Output.empty()) return std::nullopt;

  options.Cache = Environment("TARVO_PACK_CACHE");
  // For the output "build/game/content" this gives "build/pack-cache".
  if (options.Cache.empty()) options.Cache = (options.Output / "../../pack-cache").lexically_normal();
  // hardware_concurrency may return 0 when the count is unknown, and JOBS may be 0 or negative;
  // both end up as one thread.
  options.Jobs = std::max(1, ParseInt(Environment("JOBS")).value_or(std::thread::hardware_concurrency()));
  return command;
}

int Run(const Command& command) {
  if (!std::filesystem::is_directory(command.Options.Assets)) {
    throw std::runtime_error(command.Options.Assets.string() + " is not a folder");
  }
  const BuildReport report = BuildContent(command.Options);
  for (const std::string& warning : report.Warnings)
    fmt::print(stderr, "warning: {}\n", warning);
  for (const std::string& error : report.Errors)
    fmt::print(stderr, "error: {}\n", error);
  // Decided only after all messages are printed, so one run shows every problem in the report.
  // Warnings count as failure only with --strict.
  if (!report.Errors.empty() || (command.Strict && !report.Warnings.empty())) return EXIT_FAILURE;
  fmt::print("Converted {} of {} sources.\n", report.Converted, report.Sources);
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace tarvo

int main(int count, char** arguments) {
  const auto command = tarvo::ParseCommand(count, arguments);
  if (!command) {
    fmt::print(stderr, "{}", tarvo::USAGE);
    return tarvo::EXIT_USAGE;
  }
  try {
    return tarvo::Run(*command);
  } catch (const std::exception& error) {
    fmt::print(stderr, "error: {}\n", error.what());
    return EXIT_FAILURE;
  }
}
