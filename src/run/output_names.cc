#include "run/output_names.h"

#include "services/files/path_parts.h"
#include "services/text/byte_text.h"

namespace kuwake::run {

OutputNames outputNamesFor(std::string_view sourceName) {
  const std::size_t nameStart =
      services::fileNameOffset(sourceName, services::systemPathRules());
  const std::size_t dot = services::findOffset(sourceName, ".", nameStart);
  std::string_view baseName = sourceName;
  std::string_view extension;
  if (dot != services::kNotFound) {
    baseName = sourceName.substr(0, dot);
    extension = sourceName.substr(dot);
  }
  return {std::string(baseName) + "_NEW" + std::string(extension),
          std::string(baseName) + "_x" + std::string(extension)};
}

}  // namespace kuwake::run
