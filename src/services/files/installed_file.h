// A file that an install keeps for the program: in its data folder, found from where the
// program itself is (POSIX: the data folder as the build laid it out beside the program's
// folder; Windows: the folder of kuwake.exe). The folder's name is taken as the system
// spells it and never passes through CP932, so that an install of any name is found, read
// and shown as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/files/text_file.h"

namespace kuwake::services {

class InstalledFile {
 public:
  // The plain file of that CP932 name in the install's data folder; nothing when there is
  // none (or the name cannot be spelled for the system).
  [[nodiscard]] static std::optional<InstalledFile> find(std::string_view cp932Name);

  // Opens it as InputFile::openForInput opens a name; a failure names it in CP932.
  [[nodiscard]] InputFile open() const;
  // Its full name in the console's own form, for Console::printShown.
  [[nodiscard]] const std::string& shownName() const { return shownName_; }

 private:
  InstalledFile(std::string spelling, std::string shownName, std::string reportName);

  std::string spelling_;    // the system's own: its bytes (POSIX), its UTF-16 units (Windows)
  std::string shownName_;
  std::string reportName_;  // CP932, where a character CP932 lacks shows as the geta mark
};

}  // namespace kuwake::services
