#include "app/listed_source.h"

namespace kuwake::app {

bool convertListedSource(run::ConversionRun& conversionRun, std::string_view sourceName,
                         services::OutputFile& report, run::RunCounters& counters) {
  if (!services::fileExists(sourceName)) return false;
  conversionRun.convert(sourceName, report, counters);
  return true;
}

}  // namespace kuwake::app
