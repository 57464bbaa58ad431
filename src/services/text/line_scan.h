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
// with where the pattern stands in it. Pointers into the text the pass was given, and into
// the copies of the pass: a run's copies start where the run before it ends its own.
// Kept to five words, as the pass writes one for every record.
struct LineRun {
  const char* plainStart;  // whole lines, each with its line end, up to recordStart
  const char* recordStart;
  const char* recordEnd;         // where its line end stands
  const std::size_t* copiesEnd;  // the offsets in the record of every copy, in order
  std::size_t lines;             // the lines of the pass up to and with the record

  [[nodiscard]] std::string_view plainLines() const {
    return {plainStart, static_cast<std::size_t>(recordStart - plainStart)};
  }
  [[nodiscard]] std::string_view record() const {
    return {recordStart, static_cast<std::size_t>(recordEnd - recordStart)};
  }
};

// The lines of one pass: the runs that end in a record, then plain lines, if any.
struct LineBatch {
  std::span<const LineRun> runs;
  const std::size_t* firstCopy = nullptr;  // where the copies of runs[0] start
  std::string_view tail;                   // the plain lines after the last record
  std::size_t lines = 0;                   // all lines, the tail's too

  [[nodiscard]] bool empty() const { return lines == 0; }
  // A run's copies and the plain lines before its record, for readers that take the runs
  // by number; the record loop takes them in order, from the run before.
  [[nodiscard]] std::span<const std::size_t> copiesOf(std::size_t k) const {
    return {k == 0 ? firstCopy : runs[k - 1].copiesEnd, runs[k].copiesEnd};
  }
  [[nodiscard]] std::size_t plainCountOf(std::size_t k) const {
    return runs[k].lines - (k == 0 ? 0 : runs[k - 1].lines) - 1;
  }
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

  // The lines of text from `from` whose line ends lie before end, into batch(): a line ends
  // at lineEnd; when that is CR, an LF right after it belongs to it and a lone LF is an
  // ordinary byte.
  // REQUIRES: the bytes from text + from to text + end + kLineScanOverread can be read.
  [[nodiscard]] Pass scan(const char* text, std::size_t from, std::size_t end, char lineEnd,
                          const LinePattern& pattern) {
#if defined(KUWAKE_LINE_SCAN_32)
    if (wideBlocks()) return scanIn32ByteBlocks(text, from, end, lineEnd, pattern);
#endif
    return scanIn16ByteBlocks(text, from, end, lineEnd, pattern);
  }
  // The lines of the last pass; they hold until the next.
  [[nodiscard]] const LineBatch& batch() const { return batch_; }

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

  // Room for the most runs of a pass: left uncleared, as every source opened makes one and
  // a pass writes each run it hands over.
  std::unique_ptr<std::byte[]> runRoom_;
  LineBatch batch_;
  // Room for every copy one pass can find, one for each byte it looks at, so that the runs'
  // views into it hold while the pass goes on.
  std::unique_ptr<std::size_t[]> copies_;
};

}  // namespace kuwake::services
