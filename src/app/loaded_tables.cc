#include "app/loaded_tables.h"

#include "run/conversion_table_file.h"
#include "ward/ward_names.h"

namespace kuwake::app {

LoadedTables::LoadedTables(const services::FileName& conversionTableName)
    : splitTownRules_(ward::builtInSplitTownRules()),
      conversionTable_(run::loadConversionTable(conversionTableName)),
      analysis_(ward::kWardNames, splitTownRules_, conversionTable_) {}

}  // namespace kuwake::app
