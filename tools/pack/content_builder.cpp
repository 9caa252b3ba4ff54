/*
 * Plans one job for each source, converts the jobs in parallel, and then merges the results in a
 * plain loop. The job list has its final size before the threads start, so each worker changes its
 * own element and shares the cache as const. Merging in job order keeps the reports, and which of
 * two clashing assets stays, free of thread timing. Errors travel inside the jobs until the merge,
 * and a single one stops both the dump and the output.
 */
#include "pack/content_builder.h"

#include <fnmatch.h>

#include "pack/content_writer.h"
#include "pack/conversion_cache.h"
#include "pack/parallel.h"
#include "pack/source_tree.h"

namespace tarvo {
namespace {

struct Job {
  std::string Source;
  const Converter* Handler = nullptr;
  Conversion::Result Result;
  std::string Error;
  bool WasConverted = false;
};

// Folder patterns are tried against folders and file patterns against files. "*.json" and
// "*.font.json" both match "ui/a.font.json", and the second wins with 11 characters against 6.
// Between equal lengths the one registered first stays.
const Converter* FindConverter(const std::string& source) {
  const Converter* best = nullptr;
  for (const Converter& converter : ConverterRegistration::All()) {
    if (converter.Pattern.ends_with('/') != source.ends_with('/')) continue;
    if (fnmatch(converter.Pattern.c_str(), source.c_str(), 0) != 0) continue;
    if (!best || converter.Pattern.size() > best->Pattern.size()) best = &converter;
  }
  return best;
}

/// The outermost folder around `file` that a converter takes whole, else the file itself.
Job JobFor(const std::string& file) {
  // For "a/b/c.png" this tries "a/" and then "a/b/", with the slash kept on so that folder
  // patterns can match.
  for (size_t slash = file.find('/'); slash != file.npos; slash = file.find('/', slash + 1)) {
    const std::string folder = file.substr(0, slash + 1);
    if (const Converter* converter = FindConverter(folder)) return {folder, converter};
  }
  return {file, FindConverter(file)};
}

std::vector<Job> PlanJobs(const std::filesystem::path& assets) {
  std::vector<Job> jobs;
  for (const std::string& file : ListSources(assets, "")) {
    Job job = JobFor(file);
    // The files come sorted, so those of one folder source follow each other, and a look at the
    // last job is enough to drop repeats.
    if (jobs.empty() || jobs.back().Source != job.Source) jobs.push_back(std::move(job));
  }
  return jobs;
}

void Convert(Job& job, const std::filesystem::path& assets, const ConversionCache& cache) {
  if (!job.Handler) {
    throw SourceError(job.Source, "",
                      "no converter takes this file; start its name with '_' if another reads it");
  }
  const std::string key = cache.Key(*job.Handler, job.Source);
  if (auto cached = cache.Find(key)) {
    job.Result = std::move(*cached);
    return;
  }
  Conversion conversion(assets, job.Source);
  job.Handler->Convert(conversion);
  job.Result = conversion.TakeResult();
  job.WasConverted = true;
  // A conversion that throws does not get here, so a failure is not cached and the source is tried
  // again in the next run.
  cache.Store(key, conversion.Inputs(), job.Result);
}

void ConvertOrNoteError(Job& job, const std::filesystem::path& assets, const ConversionCache& cache) {
  try {
    Convert(job, assets, cache);
  } catch (const SourceError& error) {
    job.Error = error.what();
  } catch (const std::exception& error) {
    // Other exceptions do not name the source, so it is put in front here.
    job.Error = SourceError(job.Source, "", error.what()).what();
  }
}

}  // namespace

BuildReport BuildContent(const BuildOptions& options) {
  const ConversionCache cache(options.Cache, options.Assets);
  std::vector<Job> jobs = PlanJobs(options.Assets);
  ParallelFor(jobs.size(), options.Jobs,
              [&](size_t i) { ConvertOrNoteError(jobs[i], options.Assets, cache); });

  BuildReport report{.Sources = static_cast<int>(jobs.size())};
  ContentWriter writer;
  for (Job& job : jobs) {
    report.Converted += job.WasConverted;
    if (!job.Error.empty()) report.Errors.push_back(job.Error);
    report.Warnings.insert(report.Warnings.end(), job.Result.Warnings.begin(), job.Result.Warnings.end());
    for (PackedAsset& asset : job.Result.Assets) {
      if (auto clash = writer.Add(std::move(asset))) report.Errors.push_back(std::move(*clash));
    }
  }
  if (!report.Errors.empty()) return report;

  if (!options.Dump.empty()) writer.Dump(options.Dump);
  writer.Write(options.Output, options.Jobs);
  return report;
}

}  // namespace tarvo
