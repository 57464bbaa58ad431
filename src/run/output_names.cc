/*
 * Derives both output names from the source name by inserting a different suffix at one shared
 * offset.
 */
#include "run/output_names.h"

#include <string_view>

#include "services/files/path_parts.h"
#include "services/text/byte_text.h"

namespace kuwake::run {

OutputNames outputNamesFor(const services::FileName& sourceName) {
  const std::string& bytes = sourceName.bytes();
  const std::size_t nameStart = services::fileNameOffset(bytes, services::systemPathRules());
  const std::size_t dot = services::findOffset(bytes, ".", nameStart);
  // With no dot the suffix goes at the end: "data" gives "data_NEW", but "a.b.txt" gives
  // "a_NEW.b.txt".
  const std::size_t baseLength = dot == services::kNotFound ? bytes.size() : dot;
  return {sourceName.withInserted(baseLength, "_NEW"), sourceName.withInserted(baseLength, "_x")};
}

}  // namespace kuwake::run
