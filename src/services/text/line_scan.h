// The line pass: splits buffered text into lines and finds where a pattern stands in them,
// in one pass over the bytes that carries on from line to line. It hands over many lines
// at once, as runs of lines to copy as they are, each ended by a record to look at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <vector>

#include "services/text/byte_blocks.h"

namespace kuwake::services {

// The longest line a file may hold; a longer one is error 15.
inline constexpr std::size_t kMaxLineBytes = 32767;

// What the line pass looks for in the same pass over a line's bytes that finds the line's
// end: a pattern, and maybe an alternative to it. Each holds 1 to kMaxBytes bytes, which
// the pass compares as one word, past the bytes read too, and no CR or LF, so that a copy
// that starts before the line's end ends before it too. The program's patterns are its
// own: any other is an internal fault.
class LinePattern {
 public:
  static constexpr std::size_t kMaxBytes = 8;
  explicit LinePattern(std::string_view pattern, std::string_view alternative = {});
  [[nodiscard]] std::string_view bytes() const { return bytes_; }
  // Empty when there is none.
  [[nodiscard]] std::string_view alternative() const { return alternative_; }
  // The blocks that pick the offsets worth comparing: [0] for the pattern, [1] for the
  // alternative (the pattern again when there is none).
  [[nodiscard]] const PatternBlocks& blocks(std::size_t k) const { return blocks_[k]; }

 private:
  std::string_view bytes_;
  std::string_view alternative_;
  PatternBlocks blocks_[2];
};

// Where a line pattern stands in text: into offsets (emptied first), the offset of every
// copy of the pattern or of its alternative, in order; copies at one offset count once.
void findCopies(std::string_view text, const LinePattern& pattern,
                std::vector<std::size_t>& offsets);

// Lines that name no pattern and end as an output of the file's form ends its lines (CR
// LF, or LF for LF line ends), to be copied as they are; then the record that stopped them,
// if any, with where the pattern stands in it. Views into the text the pass was given.
struct LineRun {
  std::string_view plainLines;  // whole lines, each with its line end
  std::size_t plainCount = 0;   // how many
  bool hasRecord = false;
  std::string_view record;  // without its line end
  // Where the pattern stands in record: the offset of every copy, in order.
  std::span<const std::size_t> copies;
};

// How many bytes past its end the pass may read; none of them counts.
inline constexpr std::size_t kLineScanOverread = 64 + LinePattern::kMaxBytes;

// The 32-byte form needs x86-64's AVX2 and BMI1, chosen as the program runs. Not on
// Windows: its compiler does not keep the stack 32-byte aligned, and 32-byte values spilled
// there crash.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(_WIN32)
#define KUWAKE_LINE_SCAN_32 1
#endif

class LineScanner {
 public:
  // The most bytes of lines one pass takes, but for the line that reaches it, and the most
  // runs that end in a record.
  static constexpr std::size_t kMaxPassBytes = 32 * 1024;
  static constexpr std::size_t kMaxRuns = 256;

  enum class Stop {
    kFull,        // kMaxPassBytes or kMaxRuns taken
    kPastEnd,     // the line at next does not end before end
    kLineTooLong  // the line at next is longer than kMaxLineBytes
  };
  struct Pass {
    std::size_t next = 0;  // the first byte not taken: the start of a line
    Stop stop = Stop::kPastEnd;
  };

  LineScanner();

  // The lines of text from `from` whose line ends lie before end, into runs(): a line ends
  // at lineEnd; when that is CR, an LF right after it belongs to it and a lone LF is an
  // ordinary byte. The last run may hold plain lines only.
  // REQUIRES: the bytes from text + from to text + end + kLineScanOverread can be read.
  [[nodiscard]] Pass scan(const char* text, std::size_t from, std::size_t end, char lineEnd,
                          const LinePattern& pattern) {
#if defined(KUWAKE_LINE_SCAN_32)
    if (wideBlocks()) return scanIn32ByteBlocks(text, from, end, lineEnd, pattern);
#endif
    return scanIn16ByteBlocks(text, from, end, lineEnd, pattern);
  }
  // The runs of the last pass; they hold until the next.
  [[nodiscard]] std::span<const LineRun> runs() const { return {firstRun(), runCount_}; }

  // The forms of scan, public so that each can be checked on any machine that runs it:
  // one for every machine, one for processors with 32-byte vectors.
  [[nodiscard]] Pass scanIn16ByteBlocks(const char* text, std::size_t from, std::size_t end,
                                        char lineEnd, const LinePattern& pattern);
#if defined(KUWAKE_LINE_SCAN_32)
  [[nodiscard]] Pass scanIn32ByteBlocks(const char* text, std::size_t from, std::size_t end,
                                        char lineEnd, const LinePattern& pattern);
  // Whether this machine's processor runs scanIn32ByteBlocks.
  [[nodiscard]] static bool wideBlocks();
#endif

 private:
  [[nodiscard]] LineRun* firstRun() const {
    return std::launder(reinterpret_cast<LineRun*>(runRoom_.get()));
  }

  // Room for the most runs of a pass, and the one of plain lines after them: left
  // uncleared, as every source opened makes one and a pass writes each run it hands over.
  std::unique_ptr<std::byte[]> runRoom_;
  std::size_t runCount_ = 0;
  // Room for every copy one pass can find, one for each byte it looks at, so that the runs'
  // views into it hold while the pass goes on.
  std::unique_ptr<std::size_t[]> copies_;
};

}  // namespace kuwake::services
