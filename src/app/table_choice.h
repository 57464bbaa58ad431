// Which conversion table an execution reads, and what the report of a missing one adds.
// The dialogue reads 変換テーブル.DAT of the current folder. A batch reads the table --table
// names; without one, the current folder's; and when the current folder has none, the
// complete table of the install (beside kuwake.exe on Windows), said on the console.
#pragma once

#include <optional>
#include <variant>

#include "app/error_report.h"
#include "services/console/console.h"
#include "services/failure.h"
#include "services/files/installed_file.h"
#include "services/text/file_name.h"

namespace kuwake::app {

// A table named as the operator names files, or the install's own.
using TableFile = std::variant<services::FileName, services::InstalledFile>;

// The batch's table; console gets the line that names an installed table when it is used.
[[nodiscard]] TableFile batchTable(const std::optional<services::FileName>& named,
                                   services::Console& console);

// For the report of failure: where a table can be had (the installed one, when there is
// one; --table), when the table was not found; nothing otherwise.
[[nodiscard]] services::ReportNote missingTableNote(const services::Failure& failure);

}  // namespace kuwake::app
