#include "run/output_names.h"

#include "services/text/byte_text.h"

namespace kuwake::run {

OutputNames outputNamesFor(const services::FileName& sourceName) {
  const std::string& bytes = sourceName.bytes();
  // "/" is never a CP932 trail byte, so a byte search finds the folder separator.
  const std::size_t slash = bytes.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = services::findOffset(bytes, ".", nameStart);
  const std::size_t baseLength = dot == services::kNotFound ? bytes.size() : dot;
  const auto named = [&](std::string_view mark) {
    services::FileName name = sourceName.part(0, baseLength);
    name.append(mark);
    name.appendName(sourceName.part(baseLength));
    return name;
  };
  return {named("_NEW"), named("_x")};
}

}  // namespace kuwake::run
