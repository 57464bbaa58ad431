// The form of a text file as found from its bytes: its encoding (CP932, UTF-8, or UTF-16,
// which is refused) and what ends its lines. FormRecognition is fed the file from its start
// in pieces of any size and says when it has seen enough: a CP932 file is told apart at its
// first character beyond ASCII, once the first kFormSampleBytes have been seen.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/text/utf8_validator.h"

namespace kuwake::services {

enum class TextEncoding { kCp932, kUtf8, kUtf16 };

// kCr: a line ends at CR, an LF right after it belongs to it, a lone LF is a byte of the
// line; lines are written with CR LF. kLf: every LF ends a line and lines are written so.
enum class LineEnd { kCr, kLf };

struct SourceForm {
  TextEncoding encoding = TextEncoding::kCp932;
  bool byteOrderMark = false;  // the file begins with the byte-order mark of its encoding
  LineEnd lineEnd = LineEnd::kCr;

  // CP932 with CR or CR LF line ends: the form whose files are converted as they always were.
  [[nodiscard]] bool isClassic() const {
    return encoding == TextEncoding::kCp932 && lineEnd == LineEnd::kCr;
  }
  friend bool operator==(const SourceForm&, const SourceForm&) = default;
};

// How much of a file's start decides its line end: no line is longer than 32,767 bytes, so
// a file with CR line ends shows a CR within its first 32,768 bytes.
inline constexpr std::size_t kFormSampleBytes = 32768;

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

class FormRecognition {
 public:
  // Takes the next bytes of the file. False once more bytes could not change the form.
  bool feed(std::string_view bytes);
  // kWhole: the bytes fed so far are the whole file. kSoFar: they are its start, and its
  // rest will be checked on its own (a sequence cut off at the end is not yet a fault).
  enum Extent { kWhole, kSoFar };
  // The form of the bytes fed so far (a UTF-8 sequence cut off at the end of the whole
  // file makes it CP932).
  //
  // UTF-16: the file begins with FF FE or FE FF. UTF-8: it begins with EF BB BF, or it is
  // well-formed UTF-8 throughout and holds at least one character beyond ASCII. CP932
  // otherwise (a file of ASCII alone reads the same either way). LF line ends: the first
  // kFormSampleBytes bytes (all, when the file is shorter) hold an LF and no CR.
  [[nodiscard]] SourceForm form(Extent extent = kWhole) const;
  // Whether a character beyond ASCII was met while the bytes were UTF-8.
  [[nodiscard]] bool sawMultiByte() const { return utf8_.sawMultiByte(); }
  // The UTF-8 check of the bytes fed so far, to go on with.
  [[nodiscard]] const Utf8Validator& utf8() const { return utf8_; }

 private:
  [[nodiscard]] bool wantsMore() const;
  [[nodiscard]] std::string_view start() const;

  char start_[3] = {};        // the file's first bytes, for the byte-order marks
  std::size_t seen_ = 0;      // bytes fed so far
  bool sampleHasCr_ = false;  // within the first kFormSampleBytes
  bool sampleHasLf_ = false;
  Utf8Validator utf8_;
};

}  // namespace kuwake::services
