// FileName: a file name inside the program. Its text is CP932 bytes, like every text
// here; beside them it keeps, for each character that Unicode writes in two forms
// (two_form_characters.h), which form the name stands for: the one typed or given, or the
// one the system spells the file found with. Each name carries its own forms, so that
// "a～b.csv" and "a〜b.csv" name their own files although their CP932 bytes are the same.
// TypedText: text typed or given on the command line, taken into CP932.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kuwake::services {

class FileName {
 public:
  FileName() = default;
  // CP932 bytes with every two-form character in its usual form, the one CP932 decodes to:
  // a name the program makes, or one read from a CP932 file, which says no form.
  FileName(std::string_view cp932);
  FileName(const std::string& cp932) : FileName(std::string_view(cp932)) {}
  FileName(const char* cp932) : FileName(std::string_view(cp932)) {}

  [[nodiscard]] const std::string& bytes() const { return bytes_; }
  [[nodiscard]] bool empty() const { return bytes_.empty(); }

  // Appends CP932 text; secondForm: it is one two-form character, in its second form.
  void append(std::string_view cp932, bool secondForm = false);
  void appendName(const FileName& name);
  // The name with cp932, which says no form, put in at offset.
  [[nodiscard]] FileName withInserted(std::size_t offset, std::string_view cp932) const;
  // count bytes from offset (fewer at the end), with their forms.
  [[nodiscard]] FileName part(std::size_t offset, std::size_t count = std::string::npos) const;

  // Whether the character that begins at offset stands in its second form.
  [[nodiscard]] bool inSecondForm(std::size_t offset) const { return secondForms_[offset] != 0; }
  // Where the name's two-form characters begin, in order.
  [[nodiscard]] std::vector<std::size_t> twoFormOffsets() const;
  // Puts the two-form character that begins at offset into its other form.
  void switchForm(std::size_t offset);

  friend bool operator==(const FileName&, const FileName&) = default;
  friend auto operator<=>(const FileName&, const FileName&) = default;

 private:
  std::string bytes_;
  // One byte for each byte of bytes_: 1 where a character in its second form begins.
  std::string secondForms_;
};

// The spellings a name that missed is tried in, nearest first: one two-form character in
// its other form, then two, and so on; only the first kMaxSwitchedCharacters of them vary.
inline constexpr std::size_t kMaxSwitchedCharacters = 6;
[[nodiscard]] std::vector<FileName> otherSpellings(const FileName& name);

struct TypedText {
  // The text; a character CP932 cannot hold, or a byte that is no character of the
  // input's codeset, stands as the geta mark 〓.
  FileName text;
  // Whether every character had its CP932 form, so that text names what was typed.
  bool expressible = true;

  // text as a file name; error 55, naming the text, when it is not expressible: a name
  // is never replaced by another one.
  [[nodiscard]] const FileName& name() const;
};

// The geta mark 〓 in CP932.
inline constexpr std::string_view kGetaMark = "\x81\xAC";

}  // namespace kuwake::services
