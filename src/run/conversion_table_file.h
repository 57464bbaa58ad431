// Reading the conversion table: the lines of the operator's table file, handed one by one
// to the table, at location 110. The file's form is recognised as a source's is: a table
// saved as UTF-8 is read into CP932, and one whose lines end at LF is read by LF; what the
// lines hold decides nothing here.
#pragma once

#include <string_view>

#include "services/files/installed_file.h"
#include "services/text/file_name.h"
#include "ward/conversion_table.h"

namespace kuwake::run {

// "変換テーブル.DAT", the table's name in the current folder (CP932 bytes, written escaped so
// that whatever includes this sees the same bytes).
inline constexpr std::string_view kConversionTableFileName =
    "\x95\xCF\x8A\xB7\x83\x65\x81\x5B\x83\x75\x83\x8B.DAT";

// Reads fileName (CP932 or UTF-8, lines ending at CR or CR LF, or at LF) into a table.
// Fails with 63 when the file is missing, 54 when it is empty, 15 for a line over 32,767
// bytes, 9 when the towns and their variants need more than 1000 entries, and 13 when it
// is UTF-16 or a UTF-8 line holds a character CP932 lacks (no town of the table could be
// found in it); an interrupt stops it between lines.
[[nodiscard]] ward::ConversionTable loadConversionTable(const services::FileName& fileName);
// As above, for the complete table of the install.
[[nodiscard]] ward::ConversionTable loadConversionTable(const services::InstalledFile& file);

}  // namespace kuwake::run
