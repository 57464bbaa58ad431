// TextEdit: one change made to a text: bytes removed at an offset and bytes put in their
// place. The record analysis reports its changes so, and a UTF-8 record takes them over.
#pragma once

#include <cstddef>
#include <string>

namespace kuwake::services {

// `removed` bytes from 0-based `offset` of the text as it was give way to `inserted`.
struct TextEdit {
  std::size_t offset;
  std::size_t removed;
  std::string inserted;  // a ward name or two: held inline, never on the heap
  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

}  // namespace kuwake::services
