// Reading the conversion table: the lines of the operator's table file, handed one by one
// to the table, at location 110. What the file holds decides nothing here.
#pragma once

#include <string_view>

#include "ward/conversion_table.h"

namespace kuwake::run {

// Reads fileName (CP932 lines ending at CR or CR LF) into a table. Fails with 63 when the
// file is missing, 54 when it is empty, 15 for a line over 32,767 bytes and 9 when the
// towns and their variants need more than 1000 entries; an interrupt stops it between lines.
[[nodiscard]] ward::ConversionTable loadConversionTable(std::string_view fileName);

}  // namespace kuwake::run
