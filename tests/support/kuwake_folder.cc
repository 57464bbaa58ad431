/*
 * Sets up a temporary folder with the conversion table and passes file text through the CP932
 * helpers on its way in and out, while run starts the program inside that folder.
 */
#include "support/kuwake_folder.h"

#include "support/cp932.h"

namespace kuwake::testing {

KuwakeFolder::KuwakeFolder(std::string_view tableText) { writeText("変換テーブル.DAT", tableText); }

void KuwakeFolder::writeText(std::string_view name, std::string_view utf8Text) const {
  writeBytes(*this / name, cp932(utf8Text));
}

std::string KuwakeFolder::readText(std::string_view name) const {
  return utf8(readBytes(*this / name));
}

ProgramResult KuwakeFolder::run(std::string_view input, const ProgramOptions& options) const {
  return runProgram(path(), input, options);
}

}  // namespace kuwake::testing
