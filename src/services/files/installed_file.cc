#include "services/files/installed_file.h"

#include <utility>

namespace kuwake::services {

InstalledFile::InstalledFile(std::string spelling, std::string shownName, std::string reportName)
    : spelling_(std::move(spelling)),
      shownName_(std::move(shownName)),
      reportName_(std::move(reportName)) {}

InputFile InstalledFile::open() const {
  return InputFile::openSpelledForInput(spelling_, reportName_);
}

}  // namespace kuwake::services
