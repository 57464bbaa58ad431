#include "app/listed_source.h"

namespace kuwake::app {

ListedOutcome convertListedSource(run::ConversionRun& conversionRun,
                                  const services::FileName& sourceName,
                                  services::OutputFile& report, run::RunCounters& counters) {
  const std::optional<services::FileName> found = services::existingFile(sourceName);
  if (!found) return ListedOutcome::kMissing;
  return conversionRun.convert(*found, report, counters) ? ListedOutcome::kConverted
                                                         : ListedOutcome::kRefused;
}

}  // namespace kuwake::app
