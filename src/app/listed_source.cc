/*
 * Tells a missing source from a refused one: existence is tested first because the run's convert
 * needs an existing file, and its false becomes kRefused.
 */
#include "app/listed_source.h"

namespace kuwake::app {

ListedOutcome convertListedSource(run::ConversionRun& conversionRun, std::string_view sourceName,
                                  services::OutputFile& report, run::RunCounters& counters) {
  if (!services::fileExists(sourceName)) return ListedOutcome::kMissing;
  return conversionRun.convert(sourceName, report, counters) ? ListedOutcome::kConverted
                                                             : ListedOutcome::kRefused;
}

}  // namespace kuwake::app
