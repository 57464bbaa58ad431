#include "services/text/line_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "services/failure.h"
#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

// The pass looks at 64 bytes at a time: one bit each in a 64-bit word.
constexpr std::size_t kWindowBytes = 64;
static_assert(kLineScanOverread >= kWindowBytes + LinePattern::kMaxBytes - 2);
// How far past its start a pass looks: to the end of the longest line that starts before
// kMaxPassBytes, and its CR LF.
constexpr std::size_t kMaxPassReach = LineScanner::kMaxPassBytes + kMaxLineBytes + 2;

std::string_view checkedLinePattern(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > LinePattern::kMaxBytes ||
      bytes.find_first_of("\r\n") != std::string_view::npos) {
    throw Failure::internalFault();
  }
  return bytes;
}

// Whether a whole pattern stands at an offset, in one compare of a word: the bytes behind
// the pattern may be read (kLineScanOverread) and are masked off.
class CopyTest {
 public:
  explicit CopyTest(std::string_view pattern) {
    static_assert(LinePattern::kMaxBytes <= sizeof(std::uint64_t));
    char bytes[sizeof(std::uint64_t)] = {};
    char mask[sizeof(std::uint64_t)] = {};
    std::memcpy(bytes, pattern.data(), pattern.size());
    std::memset(mask, '\xFF', pattern.size());
    std::memcpy(&word_, bytes, sizeof word_);
    std::memcpy(&mask_, mask, sizeof mask_);
  }
  [[nodiscard]] bool matchesAt(const char* at) const {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return ((word ^ word_) & mask_) == 0;
  }

 private:
  std::uint64_t word_ = 0;
  std::uint64_t mask_ = 0;
};

// The bits of a window of 64 bytes, sixteen at a time: one for each line end and for each
// offset worth comparing with the pattern (or its alternative). A pattern holds no line
// end, so the byte at a bit tells which of the two it is.
template <int kPatterns>
class Window16 {
 public:
  Window16(char lineEnd, const LinePattern& pattern)
      : ends_(filledBlock(lineEnd)), pattern_(pattern.blocks(0)), alternative_(pattern.blocks(1)) {}
  [[nodiscard]] std::uint64_t bitsAt(const char* window) const {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kWindowBytes / kBlockBytes; ++k) {
      const char* const at = window + k * kBlockBytes;
      const Block block = loadBlock(at);
      BlockMask mask = (block == ends_) | pattern_.candidateMaskAt(at, block);
      if constexpr (kPatterns == 2) mask |= alternative_.candidateMaskAt(at, block);
      bits |= std::uint64_t{bitsOf(mask)} << (k * kBlockBytes);
    }
    return bits;
  }
  // The offset of the lowest bit of a window's bits that are not all clear.
  [[nodiscard]] static std::size_t lowestBit(std::uint64_t bits) {
    return static_cast<std::size_t>(std::countr_zero(bits));
  }

 private:
  Block ends_;
  PatternBlocks pattern_;
  PatternBlocks alternative_;
};

// The lines from `from` into batch, its runs into runs and copies of the pattern into
// copies; see LineScanner::scan.
// The line end and the number of patterns are constants of each form, which the per-line
// work then leaves out.
template <int kPatterns, char kLineEnd, class Window>
LineScanner::Pass scanWith(const Window& blocks, const char* text, std::size_t from,
                           std::size_t end, const LinePattern& pattern,
                           LineRun* runs, std::size_t* copies, LineBatch& batch) {
  const CopyTest patternTest(pattern.bytes());
  const CopyTest alternativeTest(kPatterns == 2 ? pattern.alternative() : pattern.bytes());
  const auto matchesAt = [&](const char* at) {
    if constexpr (kPatterns == 2) {
      if (alternativeTest.matchesAt(at)) return true;
    }
    return patternTest.matchesAt(at);
  };
  constexpr bool kCrEnds = kLineEnd == '\r';
  LineRun* runsEnd = runs;
  LineRun* const runsFull = runs + LineScanner::kMaxRuns;
  LineScanner::Stop stop = LineScanner::Stop::kPastEnd;
  const char* line = text + from;  // the line being read: the first byte not taken
  const char* runStart = line;
  // A pass that has taken the line ending at or past this is full.
  const char* const passFull = line + LineScanner::kMaxPassBytes;
  std::size_t lines = 0;
  std::size_t* lineCopies = copies;  // the first copy of the line at `line`
  std::size_t* copiesEnd = copies;
  // Takes the lines of one window and the copies in them; true when the pass stops there.
  // Only a window that reaches passFull needs the test of it (mayFill).
  const auto takeWindow = [&](const char* window, std::uint64_t bits, bool mayFill) {
    for (; bits != 0; bits &= bits - 1) {
      const char* const at = window + Window::lowestBit(bits);
      if (*at != kLineEnd) {
        if (matchesAt(at)) *copiesEnd++ = static_cast<std::size_t>(at - line);
        continue;
      }
      // Compared as addresses, which leaves `at` as it is for what follows; the sum may
      // stand past the text.
      if (reinterpret_cast<std::uintptr_t>(at) >
          reinterpret_cast<std::uintptr_t>(line) + kMaxLineBytes) {
        stop = LineScanner::Stop::kLineTooLong;
        return true;
      }
      const char* next = at + (kCrEnds ? 2 : 1);
      bool record = copiesEnd != lineCopies;
      if constexpr (kCrEnds) {
        // A lone CR is rare: the line it ends goes out as a record, to get its CR LF.
        if (at[1] != '\n') [[unlikely]] {
          next = at + 1;
          record = true;
        }
      }
      ++lines;
      if (record) {
        ::new (static_cast<void*>(runsEnd++)) LineRun{runStart, line, at, copiesEnd, lines};
        runStart = next;
        lineCopies = copiesEnd;
        if (runsEnd == runsFull) {
          line = next;
          stop = LineScanner::Stop::kFull;
          return true;
        }
      }
      line = next;
      if (mayFill && next >= passFull) {
        stop = LineScanner::Stop::kFull;
        return true;
      }
    }
    return false;
  };
  // A line the pass takes starts before from + kMaxPassBytes and is no longer than
  // kMaxLineBytes: one still open at limit is too long.
  const std::size_t limit = std::min(end, from + kMaxPassReach);
  // The whole windows, those that end a line before passFull first, then the part of one
  // before limit. A line ends at most two bytes past its window.
  constexpr std::size_t kWindowsBeforeFull = (LineScanner::kMaxPassBytes - 3) / kWindowBytes;
  const std::size_t wholeWindows = (limit - from) / kWindowBytes;
  const char* window = text + from;
  const char* const wholeEnd = window + wholeWindows * kWindowBytes;
  const char* const beforeFullEnd =
      window + std::min(wholeWindows, kWindowsBeforeFull) * kWindowBytes;
  for (; window != beforeFullEnd; window += kWindowBytes) {
    if (takeWindow(window, blocks.bitsAt(window), false)) goto done;
  }
  for (; window != wholeEnd; window += kWindowBytes) {
    if (takeWindow(window, blocks.bitsAt(window), true)) goto done;
  }
  if (const std::size_t part = static_cast<std::size_t>(text + limit - window); part != 0) {
    // Bytes from limit on are not the pass's: nothing there counts.
    const std::uint64_t bits = blocks.bitsAt(window) & ((std::uint64_t{1} << part) - 1);
    if (takeWindow(window, bits, true)) goto done;
  }
  if (limit < end) stop = LineScanner::Stop::kLineTooLong;
done:
  batch = {std::span<const LineRun>(runs, runsEnd), copies,
           std::string_view(runStart, static_cast<std::size_t>(line - runStart)), lines};
  return {static_cast<std::size_t>(line - text), stop};
}

// scanWith in the form for the line end and the pattern, with windows of the kind given.
template <template <int> class Window, char kLineEnd>
LineScanner::Pass scanFor(const char* text, std::size_t from, std::size_t end,
                          const LinePattern& pattern, LineRun* runs, std::size_t* copies,
                          LineBatch& batch) {
  if (pattern.alternative().empty()) {
    return scanWith<1, kLineEnd>(Window<1>(kLineEnd, pattern), text, from, end, pattern, runs,
                                 copies, batch);
  }
  return scanWith<2, kLineEnd>(Window<2>(kLineEnd, pattern), text, from, end, pattern, runs,
                               copies, batch);
}

template <template <int> class Window>
LineScanner::Pass scanIn(const char* text, std::size_t from, std::size_t end, char lineEnd,
                         const LinePattern& pattern, LineRun* runs, std::size_t* copies,
                         LineBatch& batch) {
  return lineEnd == '\r'
             ? scanFor<Window, '\r'>(text, from, end, pattern, runs, copies, batch)
             : scanFor<Window, '\n'>(text, from, end, pattern, runs, copies, batch);
}

}  // namespace

LinePattern::LinePattern(std::string_view pattern, std::string_view alternative)
    : bytes_(checkedLinePattern(pattern)),
      alternative_(alternative.empty() ? alternative : checkedLinePattern(alternative)),
      blocks_{PatternBlocks(bytes_), PatternBlocks(alternative.empty() ? bytes_ : alternative_)} {}

void findCopies(std::string_view text, const LinePattern& pattern,
                std::vector<std::size_t>& offsets) {
  findCopies(text, pattern.bytes(), offsets);
  if (pattern.alternative().empty()) return;
  std::vector<std::size_t> others;
  findCopies(text, pattern.alternative(), others);
  std::vector<std::size_t> one = std::move(offsets);
  offsets.clear();
  std::set_union(one.begin(), one.end(), others.begin(), others.end(), std::back_inserter(offsets));
}

// One copy at most for each byte a pass looks at.
static_assert(std::is_trivially_destructible_v<LineRun> &&
              alignof(LineRun) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

LineScanner::LineScanner()
    : runRoom_(std::make_unique_for_overwrite<std::byte[]>(sizeof(LineRun) * kMaxRuns)),
      copies_(std::make_unique_for_overwrite<std::size_t[]>(kMaxPassReach)) {}

// Kept out of line, as the 32-byte form is: inlined into the record loop, it would share
// the loop's registers.
[[gnu::noinline]] LineScanner::Pass LineScanner::scanIn16ByteBlocks(
    const char* text, std::size_t from, std::size_t end, char lineEnd,
    const LinePattern& pattern) {
  return scanIn<Window16>(text, from, end, lineEnd, pattern, firstRun(), copies_.get(),
                          batch_);
}

#if defined(KUWAKE_LINE_SCAN_32)
namespace {

using Block32 = char __attribute__((vector_size(32)));

// Window16 in two blocks of 32 bytes. Its functions are compiled for AVX2 (and BMI1) alone,
// and only the AVX2 form of the pass, which is chosen where the processor has both, calls
// them.
template <int kPatterns>
class Window32 {
 public:
  [[gnu::target("avx2")]] Window32(char lineEnd, const LinePattern& pattern)
      : ends_(filled(lineEnd)) {
    for (int k = 0; k < kPatterns; ++k) {
      const std::string_view bytes = k == 0 ? pattern.bytes() : pattern.alternative();
      first_[k] = filled(bytes.front());
      last_[k] = filled(bytes.back());
      distance_[k] = bytes.size() - 1;
    }
  }
  [[gnu::target("avx2")]] [[nodiscard]] std::uint64_t bitsAt(const char* window) const {
    constexpr std::size_t kBytes = sizeof(Block32);
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kWindowBytes / kBytes; ++k) {
      const char* const at = window + k * kBytes;
      const Block32 block = load(at);
      Block32 mask = block == ends_;
      for (int p = 0; p < kPatterns; ++p) {
        mask |= (block == first_[p]) & (load(at + distance_[p]) == last_[p]);
      }
      const auto maskBits = static_cast<unsigned>(__builtin_ia32_pmovmskb256(mask));
      bits |= std::uint64_t{maskBits} << (k * kBytes);
    }
    return bits;
  }
  // Window16::lowestBit as an unsigned count, which the pointer it moves takes as it is.
  // Written out: the compiler clears the count's register before each tzcnt, against a
  // false dependency that only some processors of this form have and that costs the pass
  // little, while the clearing costs an instruction for every bit.
  [[gnu::target("bmi")]] [[nodiscard]] static std::size_t lowestBit(std::uint64_t bits) {
    std::size_t count;
    asm("tzcnt %1, %0" : "=r"(count) : "r"(bits) : "cc");
    return count;
  }

 private:
  [[gnu::target("avx2")]] static Block32 filled(char byte) { return Block32{} + byte; }
  [[gnu::target("avx2")]] static Block32 load(const char* at) {
    Block32 block;
    std::memcpy(&block, at, sizeof block);
    return block;
  }

  Block32 ends_;
  Block32 first_[kPatterns];
  Block32 last_[kPatterns];
  std::size_t distance_[kPatterns];
};

}  // namespace

// Flattened, so that the pass and its window are one function compiled for AVX2.
[[gnu::target("avx2,bmi"), gnu::flatten]] LineScanner::Pass LineScanner::scanIn32ByteBlocks(
    const char* text, std::size_t from, std::size_t end, char lineEnd,
    const LinePattern& pattern) {
  return scanIn<Window32>(text, from, end, lineEnd, pattern, firstRun(), copies_.get(),
                          batch_);
}

bool LineScanner::wideBlocks() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
  return has;
}
#endif

}  // namespace kuwake::services
