// The line pass, in each of its forms that this machine runs (the sixteen-byte one always),
// against a plain split of the same text into lines and a plain search of each line: over
// generated texts whose line ends, lone LFs and pattern bytes fall on every offset of the
// pass's windows, with line ends and copies of the pattern in the bytes behind its end.
#include <cstddef>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "services/text/line_scan.h"

namespace kuwake::services {
namespace {

using Stop = LineScanner::Stop;

// A run as offsets into the text, so that two passes compare by value.
struct PlainRun {
  std::size_t plainStart = 0;
  std::size_t plainSize = 0;
  std::size_t plainCount = 0;
  bool hasRecord = false;
  std::size_t recordStart = 0;
  std::size_t recordSize = 0;
  std::vector<std::size_t> copies;
  bool operator==(const PlainRun&) const = default;
};

void PrintTo(const PlainRun& run, std::ostream* out) {
  *out << "{plain at " << run.plainStart << " +" << run.plainSize << " (" << run.plainCount
       << " lines)";
  if (run.hasRecord) {
    *out << ", record at " << run.recordStart << " +" << run.recordSize << ", copies";
    for (const std::size_t copy : run.copies) *out << " " << copy;
  }
  *out << "}";
}

struct PlainPass {
  std::vector<PlainRun> runs;
  std::size_t next = 0;
  Stop stop = Stop::kPastEnd;
};

// The runs of a batch, and its tail as a run of plain lines alone.
std::vector<PlainRun> runsOf(const std::string& text, const LineBatch& batch) {
  const auto offsetOf = [&](const char* at) { return static_cast<std::size_t>(at - text.data()); };
  std::vector<PlainRun> plain;
  for (std::size_t k = 0; k < batch.runs.size(); ++k) {
    const LineRun& run = batch.runs[k];
    const std::span<const std::size_t> copies = batch.copiesOf(k);
    plain.push_back({offsetOf(run.plainStart), run.plainLines().size(), batch.plainCountOf(k),
                     true, offsetOf(run.recordStart), run.record().size(),
                     std::vector<std::size_t>(copies.begin(), copies.end())});
  }
  if (!batch.tail.empty()) {
    const std::size_t before = batch.runs.empty() ? 0 : batch.runs.back().lines;
    plain.push_back({offsetOf(batch.tail.data()), batch.tail.size(), batch.lines - before, false,
                     0, 0, {}});
  }
  return plain;
}

std::vector<std::size_t> copiesIn(std::string_view line, std::string_view pattern,
                                  std::string_view alternative) {
  std::vector<std::size_t> copies;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const std::string_view rest = line.substr(at);
    if (rest.starts_with(pattern) || (!alternative.empty() && rest.starts_with(alternative))) {
      copies.push_back(at);
    }
  }
  return copies;
}

// The pass's rules, one line at a time. A line with no end before `end` that is already
// too long may stop the pass either way (the pass sees that only window by window): the
// reader takes both for error 15.
PlainPass plainScan(const std::string& text, std::size_t from, std::size_t end, char lineEnd,
                    std::string_view pattern, std::string_view alternative) {
  PlainPass pass{{}, from, Stop::kPastEnd};
  PlainRun run{from, 0, 0, false, 0, 0, {}};
  for (;;) {
    const std::size_t at = text.find(lineEnd, pass.next);
    if (at >= end) break;
    const std::size_t length = at - pass.next;
    if (length > kMaxLineBytes) {
      pass.stop = Stop::kLineTooLong;
      break;
    }
    const bool crLf = lineEnd == '\r' && text[at + 1] == '\n';
    const std::size_t next = at + (crLf ? 2 : 1);
    std::vector<std::size_t> copies =
        copiesIn(std::string_view(text).substr(pass.next, length), pattern, alternative);
    if (copies.empty() && (crLf || lineEnd == '\n')) {
      ++run.plainCount;
    } else {
      run.plainSize = pass.next - run.plainStart;
      run.hasRecord = true;
      run.recordStart = pass.next;
      run.recordSize = length;
      run.copies = std::move(copies);
      pass.runs.push_back(run);
      run = {next, 0, 0, false, 0, 0, {}};
    }
    pass.next = next;
    if (next - from >= LineScanner::kMaxPassBytes || pass.runs.size() == LineScanner::kMaxRuns) {
      pass.stop = Stop::kFull;
      break;
    }
  }
  if (run.plainCount != 0) {
    run.plainSize = pass.next - run.plainStart;
    pass.runs.push_back(run);
  }
  return pass;
}

struct Form {
  const char* name;
  LineScanner::Pass (LineScanner::*scan)(const char*, std::size_t, std::size_t, char,
                                         const LinePattern&);
};

std::vector<Form> formsToCheck() {
  std::vector<Form> forms = {{"16-byte blocks", &LineScanner::scanIn16ByteBlocks}};
#if defined(KUWAKE_LINE_SCAN_32)
  if (LineScanner::wideBlocks()) {
    forms.push_back({"32-byte blocks", &LineScanner::scanIn32ByteBlocks});
  }
#endif
  return forms;
}

// Checks one pass; its next offset.
std::size_t checkPass(const Form& form, LineScanner& scanner, const std::string& text,
                      std::size_t from, std::size_t end, char lineEnd, std::string_view pattern,
                      std::string_view alternative, const std::string& what) {
  const LinePattern linePattern(pattern, alternative);
  const LineScanner::Pass pass =
      (scanner.*form.scan)(text.data(), from, end, lineEnd, linePattern);
  const PlainPass expected = plainScan(text, from, end, lineEnd, pattern, alternative);
  const std::string where = what + " (" + form.name + ", from " + std::to_string(from) +
                            ", end " + std::to_string(end) + ")";
  EXPECT_EQ(runsOf(text, scanner.batch()), expected.runs) << where;
  EXPECT_EQ(pass.next, expected.next) << where;
  const bool eitherStop = expected.stop == Stop::kPastEnd && end - expected.next > kMaxLineBytes;
  if (eitherStop) {
    EXPECT_NE(pass.stop, Stop::kFull) << where;
  } else {
    EXPECT_EQ(pass.stop, expected.stop) << where;
  }
  return pass.next;
}

// Pattern and alternative: the city in CP932, in UTF-8 with the way CP932 sees it across
// characters, one byte, and the longest pattern, with another that overlaps it.
constexpr std::string_view kPatterns[][2] = {{"\x8D\xE4\x8E\x73", ""},
                                             {"\xE5\xA0\xBA\xE5\xB8\x82", "\xE8\x8A\xAC" "s"},
                                             {"s", ""},
                                             {"\x8D\xE4\x8E\x73\x8D\xE4\x8E\x73", "s\x8D"}};

// Text of lines built from pieces that hold line ends, pattern bytes and copies, then the
// bytes the pass may read behind its end, full of line ends and copies that must not count.
std::string randomText(std::mt19937& random, std::size_t size, std::size_t longLine) {
  static const std::vector<std::string> pieces = {
      "\r\n", "\r", "\n", "\r\n", "a", "abc,", "\x8D\xE4\x8E\x73", "\x8D", "\xE4\x8E", "s",
      "\xE5\xA0\xBA\xE5\xB8\x82", "\xE8\x8A\xAC" "s", std::string(1, '\0'), "\x1A",
      "0123456789012345678901234567890123456789"};
  std::string text;
  while (text.size() < size) {
    if (longLine != 0 && random() % 50 == 0) text += std::string(longLine + random() % 3, 'x');
    text += pieces[random() % pieces.size()];
  }
  return text;
}

std::string withPadding(std::string text) {
  for (std::size_t k = 0; k < kLineScanOverread; ++k) text += "\r\x8D\xE4\x8E\x73\n"[k % 6];
  return text;
}

TEST(LineScan, AgreesWithAPlainSplitOfShortTexts) {
  std::mt19937 random(20270103);
  LineScanner scanner;
  for (int round = 0; round < 4000; ++round) {
    const std::size_t size = random() % 400;
    const std::string text = withPadding(randomText(random, size, 0));
    const std::size_t end = size == 0 ? 0 : random() % (size + 1);
    const std::size_t from = random() % (end + 1);
    const char lineEnd = round % 3 == 0 ? '\n' : '\r';
    const auto& patterns = kPatterns[round % std::size(kPatterns)];
    for (const Form& form : formsToCheck()) {
      checkPass(form, scanner, text, from, end, lineEnd, patterns[0], patterns[1],
                "round " + std::to_string(round));
    }
  }
}

// Passes that fill up, and lines about as long as a line may be: each side of the limit,
// with their ends in the text and past it.
TEST(LineScan, AgreesWithAPlainSplitOfLongTextsAndLines) {
  std::mt19937 random(7);
  LineScanner scanner;
  for (int round = 0; round < 24; ++round) {
    const std::size_t longLine = round % 2 == 0 ? 0 : kMaxLineBytes - 2;
    const std::size_t size = 150'000 + random() % 1000;
    const std::string text = withPadding(randomText(random, size, longLine));
    const char lineEnd = round % 4 < 2 ? '\r' : '\n';
    const auto& patterns = kPatterns[round % std::size(kPatterns)];
    for (const Form& form : formsToCheck()) {
      // Pass after pass over the text, each from where the last one stopped, as the reader
      // goes on.
      std::size_t from = 0;
      for (int pass = 0; pass < 12 && from < size; ++pass) {
        const std::size_t next =
            checkPass(form, scanner, text, from, size, lineEnd, patterns[0], patterns[1],
                      "round " + std::to_string(round) + " pass " + std::to_string(pass));
        // A pass that takes nothing stops at a line too long or at the end: go on anywhere.
        from = next != from ? next : from + 1 + random() % 5000;
      }
    }
  }
}

// The longest line is taken (and fills the pass); a longer one, whether its end is near or
// far, stops the pass before it, after the line in front of it.
TEST(LineScan, ALineOverTheLimitStopsThePassAfterTheLinesBeforeIt) {
  struct Case {
    std::size_t length;
    std::size_t plainLines;
    Stop stop;
    std::size_t next;
  };
  const Case cases[] = {{kMaxLineBytes - 10, 3, Stop::kPastEnd, kMaxLineBytes - 2},
                        {kMaxLineBytes, 2, Stop::kFull, kMaxLineBytes + 5},
                        {kMaxLineBytes + 1, 1, Stop::kLineTooLong, 3},
                        {3 * kMaxLineBytes, 1, Stop::kLineTooLong, 3}};
  LineScanner scanner;
  for (const Case& c : cases) {
    const std::string lines = "a\r\n" + std::string(c.length, 'x') + "\r\nb\r\n";
    const std::string text = withPadding(lines);
    for (const Form& form : formsToCheck()) {
      // The last LF is the byte at the end, which a CR before it needs.
      const LineScanner::Pass pass = (scanner.*form.scan)(text.data(), 0, lines.size() - 1, '\r',
                                                          LinePattern("\x8D\xE4\x8E\x73"));
      ASSERT_EQ(scanner.batch().runs.size(), 0u) << form.name << " " << c.length;
      EXPECT_EQ(scanner.batch().lines, c.plainLines) << form.name << " " << c.length;
      EXPECT_EQ(pass.stop, c.stop) << form.name << " " << c.length;
      EXPECT_EQ(pass.next, c.next) << form.name << " " << c.length;
    }
  }
}

// A pass is full at the first line whose end reaches its most bytes, wherever in the
// pass's last windows that end falls: just short of it, on it, and one byte past it.
TEST(LineScan, APassIsFullAtTheLineThatReachesItsMostBytes) {
  LineScanner scanner;
  for (const char lineEnd : {'\r', '\n'}) {
    const std::string end = lineEnd == '\r' ? "\r\n" : "\n";
    for (std::size_t lastByte = LineScanner::kMaxPassBytes - 70;
         lastByte <= LineScanner::kMaxPassBytes + 1; ++lastByte) {
      // Lines of 100 bytes, then one whose line end's last byte is at lastByte, then more.
      std::string lines;
      while (lines.size() + 100 < lastByte - 200) lines += std::string(100 - end.size(), 'a') + end;
      lines += std::string(lastByte + 1 - lines.size() - end.size(), 'b') + end;
      for (int k = 0; k < 3; ++k) lines += "c\x8D\xE4\x8E\x73" + end;
      const std::string text = withPadding(lines);
      for (const Form& form : formsToCheck()) {
        checkPass(form, scanner, text, 0, lines.size(), lineEnd, "\x8D\xE4\x8E\x73", "",
                  "last byte " + std::to_string(lastByte));
      }
    }
  }
}

// A pass of records only stops at its most runs, and the next goes on from there.
TEST(LineScan, APassOfRecordsStopsAtItsMostRuns) {
  const std::string record = "a\x8D\xE4\x8E\x73\r\n";
  std::string lines;
  for (std::size_t k = 0; k < LineScanner::kMaxRuns + 10; ++k) lines += record;
  const std::string text = withPadding(lines);
  LineScanner scanner;
  for (const Form& form : formsToCheck()) {
    const LinePattern pattern("\x8D\xE4\x8E\x73");
    LineScanner::Pass pass = (scanner.*form.scan)(text.data(), 0, lines.size() - 1, '\r', pattern);
    EXPECT_EQ(pass.stop, Stop::kFull) << form.name;
    EXPECT_EQ(pass.next, LineScanner::kMaxRuns * record.size()) << form.name;
    ASSERT_EQ(scanner.batch().runs.size(), LineScanner::kMaxRuns) << form.name;
    EXPECT_EQ(scanner.batch().runs.back().record(), "a\x8D\xE4\x8E\x73") << form.name;
    const std::span<const std::size_t> copies = scanner.batch().copiesOf(LineScanner::kMaxRuns - 1);
    EXPECT_EQ(std::vector<std::size_t>(copies.begin(), copies.end()), std::vector<std::size_t>{1})
        << form.name;
    EXPECT_TRUE(scanner.batch().tail.empty()) << form.name;
    pass = (scanner.*form.scan)(text.data(), pass.next, lines.size() - 1, '\r', pattern);
    EXPECT_EQ(pass.stop, Stop::kPastEnd) << form.name;
    EXPECT_EQ(scanner.batch().runs.size(), 10u) << form.name;
  }
}

}  // namespace
}  // namespace kuwake::services
