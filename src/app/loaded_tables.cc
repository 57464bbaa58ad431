/*
 * Builds the two tables before the analysis that refers to them; std::visit calls
 * loadConversionTable with whichever alternative the table choice holds.
 */
#include "app/loaded_tables.h"

#include "run/conversion_table_file.h"
#include "ward/ward_names.h"

namespace kuwake::app {

LoadedTables::LoadedTables(const TableFile& conversionTable)
    : splitTownRules_(ward::builtInSplitTownRules()),
      conversionTable_(
          std::visit([](const auto& file) { return run::loadConversionTable(file); },
                     conversionTable)),
      analysis_(ward::kWardNames, splitTownRules_, conversionTable_) {}

}  // namespace kuwake::app
