// A temporary working folder for the program: a small conversion table of every ward,
// and helpers that write and read CP932 files from UTF-8 test text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "support/program.h"
#include "support/temp_folder.h"

namespace kuwake::testing {

// One town per ward: 遠里小野町 堺区, 八田寺町 中区, 北野田 東区, 鳳東町 西区, 三原台 南区,
// 百舌鳥赤畑町 北区, 黒山 美原区.
inline constexpr std::string_view kSmallTable =
    ";堺区\r\n遠里小野町\r\n;中区\r\n八田寺町\r\n;東区\r\n北野田\r\n;西区\r\n鳳東町\r\n"
    ";南区\r\n三原台\r\n;北区\r\n百舌鳥赤畑町\r\n;美原区\r\n黒山\r\n";

class KuwakeFolder : public TempFolder {
 public:
  // With the small table in place, or with the given table text (UTF-8).
  explicit KuwakeFolder(std::string_view tableText = kSmallTable);

  // Writes a file whose content is the CP932 form of utf8Text.
  void writeText(std::string_view name, std::string_view utf8Text) const;
  // The UTF-8 form of a CP932 file.
  [[nodiscard]] std::string readText(std::string_view name) const;
  [[nodiscard]] ProgramResult run(std::string_view input, const ProgramOptions& options = {}) const;
};

}  // namespace kuwake::testing
