// Rows of Japan Post's postal-code file KEN_ALL.CSV: 15 CSV columns of CP932 text, text
// fields in double quotes. Picks out the towns of 堺市 with their wards and drops what is
// no town: the catch-all rows and the notes in parentheses behind a town name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kuwake::tools {

struct WardTown {
  std::string ward;  // column 8 without the leading 堺市, e.g. 堺区
  std::string town;
};

// Reads the rows of one file in order. KEN_ALL continues a long note over the next rows;
// such rows name no town, so the reader remembers a note left open.
class SakaiTownReader {
 public:
  // The ward and town a row names, or none for a row of another city, a catch-all row
  // ("以下に掲載がない場合") or a row that only continues a note. Throws
  // std::runtime_error for a line that is not a row of 15 columns.
  [[nodiscard]] std::optional<WardTown> read(std::string_view line);

 private:
  bool inNote_ = false;
};

}  // namespace kuwake::tools
