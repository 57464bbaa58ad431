// TextEdit: one change to a text, counted in the text as it was: bytes removed at an offset
// and bytes put in their place. The record analysis reports its changes so, the output
// writes a record as its bytes around the edits and the edits' texts, and a UTF-8 record
// takes the same edits over to its own bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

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
  for (const TextEdit& edit : edits) size += edit.inserted.size() - edit.removed;
  return size;
}

// Copies text with edits made to out, which holds editedSize(text, edits) bytes; returns
// the end of what it wrote.
inline char* copyEdited(std::string_view text, std::span<const TextEdit> edits, char* out) {
  const auto put = [&out](const char* bytes, std::size_t count) {
    std::memcpy(out, bytes, count);
    out += count;
  };
  std::size_t kept = 0;  // the offset of text up to which it is copied
  for (const TextEdit& edit : edits) {
    put(text.data() + kept, edit.offset - kept);
    const std::size_t size = edit.inserted.size();
    if (size >= 4 && size <= 8) {
      // A ward name: two copies of four bytes that may overlap, instead of a call.
      char head[4];
      char tail[4];
      std::memcpy(head, edit.inserted.data(), 4);
      std::memcpy(tail, edit.inserted.data() + size - 4, 4);
      std::memcpy(out, head, 4);
      std::memcpy(out + size - 4, tail, 4);
      out += size;
    } else {
      put(edit.inserted.data(), size);
    }
    kept = edit.offset + edit.removed;
  }
  put(text.data() + kept, text.size() - kept);
  return out;
}

// text with edits made.
[[nodiscard]] inline std::string editedText(std::string_view text,
                                            std::span<const TextEdit> edits) {
  std::string out(editedSize(text, edits), '\0');
  copyEdited(text, edits, out.data());
  return out;
}

}  // namespace kuwake::services
