// TextEdit: one change to a text, counted in the text as it was: bytes removed at an offset
// and bytes put in their place. The record analysis reports its changes so, the output
// writes a record as its bytes around the edits and the edits' texts, and a UTF-8 record
// takes the same edits over to its own bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "services/text/byte_copy.h"

namespace kuwake::services {

// `removed` bytes from 0-based `offset` of the text as it was give way to `inserted`, which
// is text that outlives the edit (a ward name of the built-in tables, as a rule).
struct TextEdit {
  std::size_t offset;
  std::size_t removed;
  std::string_view inserted;
  friend bool operator==(const TextEdit&, const TextEdit&) = default;
};

// The size of text once edits are made.
// REQUIRES (here and below): the edits are in order, do not overlap and lie within text.
[[nodiscard]] inline std::size_t editedSize(std::string_view text,
                                            std::span<const TextEdit> edits) {
  std::size_t size = text.size();
  // Most edited records have one edit: without the loop's own steps.
  if (edits.size() == 1) return size + edits[0].inserted.size() - edits[0].removed;
  for (const TextEdit& edit : edits) size += edit.inserted.size() - edit.removed;
  return size;
}

// Copies an edit's inserted text to out.
[[gnu::always_inline]] inline void copyInserted(char* out, std::string_view inserted) {
  if (inserted.size() - 4 <= 4) {
    copyEnds<4>(out, inserted.data(), inserted.size());  // a ward name, without the size tests
  } else {
    copyBytes(out, inserted.data(), inserted.size());
  }
}

// Copies text with edits made to out, which holds editedSize(text, edits) bytes; returns
// the end of what it wrote. Always inlined, as copyBytes is.
[[gnu::always_inline]] inline char* copyEdited(std::string_view text,
                                               std::span<const TextEdit> edits, char* out) {
  std::size_t kept = 0;  // the offset of text up to which it is copied
  for (const TextEdit& edit : edits) {
    out = copyBytes(out, text.data() + kept, edit.offset - kept);
    copyInserted(out, edit.inserted);
    out += edit.inserted.size();
    kept = edit.offset + edit.removed;
  }
  return copyBytes(out, text.data() + kept, text.size() - kept);
}

// copyEdited for a text with one edit, the common case, after the lead bytes that come
// before text in memory, taken as they are: out holds lead + editedSize(text, {edit}).
[[gnu::always_inline]] inline char* copyWithOneEdit(std::string_view text, const TextEdit& edit,
                                                    char* out, std::size_t lead) {
  out = copyBytes(out, text.data() - lead, lead + edit.offset);
  copyInserted(out, edit.inserted);
  out += edit.inserted.size();
  const std::size_t kept = edit.offset + edit.removed;
  return copyBytes(out, text.data() + kept, text.size() - kept);
}

// text with edits made.
[[nodiscard]] inline std::string editedText(std::string_view text,
                                            std::span<const TextEdit> edits) {
  std::string out(editedSize(text, edits), '\0');
  copyEdited(text, edits, out.data());
  return out;
}

}  // namespace kuwake::services
