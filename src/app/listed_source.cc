/*
 * Looks the name up first and hands the run only the spelling found, which meets convert()'s need
 * for an existing file.
 */
#include "app/listed_source.h"

#include "services/files/text_file.h"

namespace kuwake::app {

ListedOutcome convertListedSource(ReportedRun& reportedRun, const services::FileName& sourceName) {
  const std::optional<services::FileName> found = services::existingFile(sourceName);
  if (!found) return ListedOutcome::kMissing;
  return reportedRun.convert(*found) ? ListedOutcome::kConverted : ListedOutcome::kRefused;
}

}  // namespace kuwake::app
