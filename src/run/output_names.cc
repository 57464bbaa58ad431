#include "run/output_names.h"

#include "services/text/byte_text.h"

namespace kuwake::run {

OutputNames outputNamesFor(std::string_view sourceName) {
  // "/" is never a CP932 trail byte, so a byte search finds the folder separator.
  const std::size_t slash = sourceName.rfind('/');
  const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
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
