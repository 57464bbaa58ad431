#include "app/listed_source.h"

#include "services/files/text_file.h"

namespace kuwake::app {

ListedOutcome convertListedSource(ReportedRun& reportedRun, std::string_view sourceName) {
  if (!services::fileExists(sourceName)) return ListedOutcome::kMissing;
  return reportedRun.convert(sourceName) ? ListedOutcome::kConverted : ListedOutcome::kRefused;
}

}  // namespace kuwake::app
