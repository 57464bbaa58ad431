#include "services/files/text_file.h"

#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/failure.h"
#include "support/temp_folder.h"

namespace kuwake::services {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

std::vector<std::string> readAllLines(const std::filesystem::path& file) {
  InputFile input = InputFile::openForInput(file.string());
  std::vector<std::string> lines;
  std::string line;
  while (!input.atEndOfFile()) {
    input.readRecordLine(line);
    lines.push_back(line);
  }
  return lines;
}

int failureCode(const auto& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

TEST(ReadRecordLine, SplitsLinesByTheRecordRules) {
  using namespace std::string_literals;
  const struct {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\r\n", {"a\nb"}},                  // a lone LF is an ordinary byte
      {"x\r", {"x"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"abc\x1A", {"abc"}},                    // a final 0x1A is no data
      {"\x1A", {}},
      {"a\r\n\x1A", {"a"}},
      {"a\x1A\x1A", {"a\x1A"}},                // only the very last one
      {"a\x1A" "b\r\n", {"a\x1A" "b"}},
      {"a\0b\r\n"s, {"a\0b"s}},                // a NUL is kept like any byte
      {"", {}},
      {"last", {"last"}},
      {"\r\n\r\n", {"", ""}},
  };
  TempFolder folder;
  for (const auto& c : cases) {
    writeBytes(folder / "f", c.bytes);
    EXPECT_EQ(readAllLines(folder / "f"), c.lines) << "bytes [" << c.bytes << "]";
  }
}

TEST(ReadRecordLine, FailsPastTheEndAndOnOverlongLines) {
  TempFolder folder;
  writeBytes(folder / "empty", "");
  writeBytes(folder / "mark", "\x1A");
  writeBytes(folder / "max", std::string(kMaxLineBytes, 'a') + "\r\n");
  writeBytes(folder / "maxMark", std::string(kMaxLineBytes, 'a') + "\x1A");
  writeBytes(folder / "over", std::string(kMaxLineBytes + 1, 'a') + "\r\n");
  std::string line;
  auto read = [&](const char* name) {
    return failureCode([&] {
      InputFile input = InputFile::openForInput((folder / name).string());
      input.readRecordLine(line);
    });
  };
  EXPECT_EQ(read("empty"), 54);
  EXPECT_EQ(read("mark"), 0);  // one empty line: the mark is the file's last byte
  EXPECT_EQ(line, "");
  EXPECT_EQ(read("max"), 0);
  EXPECT_EQ(line.size(), kMaxLineBytes);
  EXPECT_EQ(read("maxMark"), 0);
  EXPECT_EQ(read("over"), 15);
  EXPECT_EQ(failureCode([&] { (void)InputFile::openForInput((folder / "missing").string()); }), 63);
}

// A pattern that breaks the pass's preconditions is the program's own fault, not a text
// operation's bad argument (error 5).
TEST(LinePattern, TakesOneToEightBytesWithoutALineEnd) {
  for (const std::string_view bad : {std::string_view(""), std::string_view("a\rb"),
                                     std::string_view("a\nb"),
                                     std::string_view("012345678")}) {
    try {
      (void)LinePattern(bad);
      ADD_FAILURE() << "taken: " << bad;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.ending(), Ending::kInternalFault) << bad;
    }
  }
  EXPECT_EQ(LinePattern("01234567").bytes(), "01234567");
}

// Where pattern or its alternative stands in line, found by plain searches.
std::vector<std::size_t> plainCopies(const std::string& line, std::string_view pattern,
                                     std::string_view alternative) {
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line.compare(at, pattern.size(), pattern) == 0 ||
        (!alternative.empty() && line.compare(at, alternative.size(), alternative) == 0)) {
      offsets.push_back(at);
    }
  }
  return offsets;
}

// The lines read as the conversion run reads them, in batches, looking for pattern (or its
// alternative): each plain line is checked to name neither and to end in CR LF, and the
// copies found in each record against plain searches.
std::vector<std::string> readAllLinesFinding(const std::filesystem::path& file,
                                             std::string_view pattern,
                                             std::string_view alternative = {}) {
  InputFile input = InputFile::openForInput(file.string());
  const LinePattern linePattern(pattern, alternative);
  std::vector<std::string> lines;
  for (;;) {
    const LineBatch& batch = input.readBatch(linePattern);
    if (batch.empty()) break;
    // Plain lines, each checked to name neither pattern and to end in CR LF.
    const auto takePlain = [&](std::string_view plain, std::size_t count) {
      for (std::size_t k = 0; k < count; ++k) {
        const std::size_t end = plain.find("\r\n");
        EXPECT_NE(end, std::string_view::npos) << "line " << lines.size();
        lines.emplace_back(plain.substr(0, end));
        EXPECT_TRUE(plainCopies(lines.back(), pattern, alternative).empty())
            << "line " << lines.size();
        plain.remove_prefix(std::min(plain.size(), end + 2));
      }
      EXPECT_TRUE(plain.empty()) << "line " << lines.size();
    };
    for (std::size_t k = 0; k < batch.runs.size(); ++k) {
      const LineRun& run = batch.runs[k];
      takePlain(run.plainLines(), batch.plainCountOf(k));
      lines.emplace_back(run.record());
      const std::span<const std::size_t> copies = batch.copiesOf(k);
      EXPECT_EQ(std::vector<std::size_t>(copies.begin(), copies.end()),
                plainCopies(lines.back(), pattern, alternative))
          << "line " << lines.size();
    }
    const std::size_t before = batch.runs.empty() ? 0 : batch.runs.back().lines;
    EXPECT_NE(batch.tail.empty(), batch.lines > before) << "line " << lines.size();
    takePlain(batch.tail, batch.lines - before);
  }
  EXPECT_TRUE(input.atEndOfFile());
  return lines;
}

TEST(ReadRecordLine, LinesAcrossReadBlocksMatchAPlainSplit) {
  // Terminators, LFs and 0x1A bytes land on every offset of the reader's blocks and of its
  // sixteen-byte scans, and so do the bytes of the patterns looked for.
  std::mt19937 random(7);
  std::string bytes;
  std::vector<std::string> expected;
  const char alphabet[] = {'a', '\n', '\x1A', '\x8D', '\0', '\xE4', '\x8E', 's'};
  bool afterLoneCr = false;
  while (bytes.size() < 3'000'000) {
    std::string line(random() % 300, 'a');
    for (char& byte : line) byte = alphabet[random() % sizeof alphabet];
    // An LF right after a lone CR would belong to that CR's terminator.
    if (afterLoneCr && !line.empty() && line.front() == '\n') line.front() = 'a';
    expected.push_back(line);
    afterLoneCr = random() % 2 == 0;
    bytes += line + (afterLoneCr ? "\r" : "\r\n");
  }
  bytes += "\x1A";
  TempFolder folder;
  writeBytes(folder / "big", bytes);
  EXPECT_EQ(readAllLines(folder / "big"), expected);
  for (const std::string_view pattern : {"\x8D\xE4\x8E\x73", "s\x8D", "a"}) {
    EXPECT_EQ(readAllLinesFinding(folder / "big", pattern), expected);
  }
  EXPECT_EQ(readAllLinesFinding(folder / "big", "\x8D\xE4\x8E\x73", "s\x8D"), expected);
  EXPECT_EQ(readAllLinesFinding(folder / "big", "\x8E\x73", "\xE4\x8E\x73"), expected);
}

// The reader fills 256 KiB at a time. Lines whose CR or LF is the last byte of a fill or
// the first of the next, and a last line without CR read after a fill full of CRs.
TEST(ReadRecordLine, LinesAtTheEndOfAFillMatchAPlainSplit) {
  constexpr std::size_t kFill = 256 * 1024;
  TempFolder folder;
  for (std::size_t crAt = kFill - 3; crAt <= kFill + 1; ++crAt) {
    std::vector<std::string> expected;
    std::string bytes;
    while (bytes.size() + 1000 < crAt) {
      expected.push_back(std::string(997, 'a') + "\x8D\xE4\x8E\x73");
      bytes += expected.back() + "\r\n";
    }
    expected.push_back(std::string(crAt - bytes.size(), 'b'));
    bytes += expected.back() + "\r\n";
    expected.push_back("tail");
    bytes += expected.back();
    writeBytes(folder / "f", bytes);
    EXPECT_EQ(readAllLines(folder / "f"), expected) << "CR at " << crAt;
    EXPECT_EQ(readAllLinesFinding(folder / "f", "\x8D\xE4\x8E\x73"), expected) << "CR at " << crAt;
  }
}

TEST(OutputFile, WritesLinesAndOneClosingMark) {
  TempFolder folder;
  const std::string name = (folder / "out").string();
  {
    OutputFile out = OutputFile::openForOutput(name);
    out.writeLine("a");
    out.writeLine("b");
    out.close();
    out.close();  // closing twice is no error and adds nothing
  }
  EXPECT_EQ(readBytes(name), "a\r\nb\r\n\x1A");
  {
    OutputFile out = OutputFile::replace(name);
    out.writeLine(std::string(300'000, 'x'));
  }  // an end without close() still leaves every byte and the mark
  EXPECT_EQ(readBytes(name), std::string(300'000, 'x') + "\r\n\x1A");
}

// Two files of one form that take the same lines: `whole` each line with writeLine, `pieces`
// as its text and the edits that make it, or in runs of plain lines given to writeLines,
// alone or with the line after them.
// After every call the two files must have the same size: a failed write then leaves the
// same whole lines whichever way they came.
class SameLines {
 public:
  SameLines(const TempFolder& folder, LineEnd lineEnd)
      : folder_(folder),
        end_(lineEnd == LineEnd::kCr ? "\r\n" : "\n"),
        whole_(OutputFile::replace((folder / "whole").string(), {"\xEF\xBB\xBF", lineEnd})),
        pieces_(OutputFile::replace((folder / "pieces").string(), {"\xEF\xBB\xBF", lineEnd})) {}

  void line(const std::string& text) {
    whole_.writeLine(text);
    pieces_.writeLine(text);
    check();
  }
  void edited(const std::string& text, const TextEdit& edit) {
    whole_.writeLine(editedText(text, std::span(&edit, 1)));
    pieces_.writeLine(text, std::span(&edit, 1));
    check();
  }
  void run(const std::vector<std::string>& texts) {
    std::string lines;
    for (const std::string& text : texts) {
      whole_.writeLine(text);
      lines += text + end_;
    }
    pieces_.writeLines(lines);
    check();
  }
  // A run, then a line with edits made, given to `pieces` together as a read buffer holds
  // them, the run ending where the line begins; without edits, as a line to keep as it is.
  void runThenLine(const std::vector<std::string>& texts, const std::string& text,
                   const std::vector<TextEdit>& edits) {
    std::string read;
    for (const std::string& one : texts) {
      whole_.writeLine(one);
      read += one + end_;
    }
    whole_.writeLine(editedText(text, edits));
    const std::size_t linesBytes = read.size();
    read += text;
    const std::string_view lines(read.data(), linesBytes);
    const std::string_view line(read.data() + linesBytes, text.size());
    if (edits.empty()) {
      pieces_.writeLines(lines, line);
    } else {
      pieces_.writeLines(lines, line, edits);
    }
    check();
  }
  // Closes both; their bytes, the same.
  std::string close() {
    whole_.close();
    pieces_.close();
    const std::string written = readBytes(folder_ / "whole");
    EXPECT_EQ(readBytes(folder_ / "pieces"), written);
    return written;
  }
  const std::string& end() const { return end_; }
  std::uintmax_t size() const { return std::filesystem::file_size(folder_ / "whole"); }

 private:
  void check() {
    ASSERT_EQ(std::filesystem::file_size(folder_ / "pieces"),
              std::filesystem::file_size(folder_ / "whole"))
        << "call " << calls_;
    ++calls_;
  }

  const TempFolder& folder_;
  std::string end_;
  OutputFile whole_;
  OutputFile pieces_;
  int calls_ = 0;
};

const std::string kWard = "\x96\x6B\x8B\xE6";  // 4 bytes, as a ward name is

TEST(OutputFile, LinesGoOutAtTheSameLineWrittenOneByOneEditedOrAsARun) {
  TempFolder folder;
  std::mt19937 random(41);
  for (const LineEnd lineEnd : {LineEnd::kCr, LineEnd::kLf}) {
    SCOPED_TRACE(lineEnd == LineEnd::kCr ? "CR LF" : "LF");
    SameLines files(folder, lineEnd);
    for (int line = 0; line < 4000; ++line) {
      // Mostly record-sized lines, some of several KiB, one longer than the buffer.
      const std::size_t size =
          line == 2500 ? 200'000 : random() % 8 == 0 ? random() % 9000 : random() % 120;
      std::string text(size, '\0');
      for (char& c : text) c = static_cast<char>('0' + random() % 64);
      if (random() % 2 == 0) {
        // An edit in the line, or at either end of it.
        const std::size_t offset = random() % (size + 1);
        files.edited(text, {offset, random() % (size - offset + 1) / 4, kWard});
      } else if (random() % 2 == 0 || size > 30'000) {
        files.line(text);
      } else if (random() % 2 == 0) {
        // None, one or two plain lines before a line with no edit, one or two.
        std::vector<std::string> run(random() % 3);
        for (std::string& one : run) one = text.substr(0, random() % (size + 1));
        std::vector<TextEdit> edits;
        for (std::size_t offset = 0, k = random() % 3; k > 0; --k) {
          offset += random() % (size - offset + 1);
          const std::size_t removed = random() % (size - offset + 1) / 4;
          edits.push_back({offset, removed, kWard});
          offset += removed;
        }
        files.runThenLine(run, text, edits);
      } else {
        std::vector<std::string> run(1 + random() % 8);
        for (std::string& one : run) one = text.substr(0, random() % (size + 1));
        files.run(run);
      }
    }
    const std::string written = files.close();
    EXPECT_GT(written.size(), 1'000'000u);  // the buffer went out many times
    EXPECT_TRUE(written.ends_with(files.end() + "\x1A"));
  }
}

// A line or a run that ends a few bytes before the end of the 128 KiB write buffer, or
// where a line end of one byte fits and CR LF would not: the buffer goes out before it
// only then.
TEST(OutputFile, LinesAtTheBufferEndGoOutAtTheSameLine) {
  constexpr std::size_t kBufferBytes = 128 * 1024;
  TempFolder folder;
  for (const LineEnd lineEnd : {LineEnd::kCr, LineEnd::kLf}) {
    for (std::size_t room = 0; room <= 8; ++room) {
      SCOPED_TRACE(::testing::Message() << (lineEnd == LineEnd::kCr ? "CR LF" : "LF")
                                        << ", room " << room << " after the last line");
      for (const int way : {0, 1, 2, 3, 4}) {
        SameLines files(folder, lineEnd);
        // The byte-order mark and a line that leave 100 bytes and `room` of the buffer; then
        // 100 bytes as a line, an edited line, a run of two, or a run of one with a plain or
        // an edited line after it.
        const std::size_t end = files.end().size();
        files.line(std::string(kBufferBytes - 3 - end - 100 - room, 'a'));
        const bool edited = way == 1 || way == 4;
        const std::string last(100 - (way >= 2 ? 2 * end + 10 : end) - kWard.size() * edited,
                               'b');
        if (way == 0) files.line(last);
        if (way == 1) files.edited(last, {50, 0, kWard});
        if (way == 2) files.run({std::string(10, 'c'), last});
        if (way == 3) files.runThenLine({std::string(10, 'c')}, last, {});
        if (way == 4) files.runThenLine({std::string(10, 'c')}, last, {{50, 0, kWard}});
        // Out before the last line only when the room left would not have held CR LF.
        const std::size_t before = kBufferBytes - 100 + (way >= 2 ? 10 + end : 0);
        EXPECT_EQ(files.size(), lineEnd == LineEnd::kLf && room == 0 ? before : 0);
        files.line("d");
        EXPECT_TRUE(files.close().ends_with("d" + files.end() + "\x1A"));
      }
    }
  }
}

TEST(FileNames, BadNamesAndMissingFolders) {
  TempFolder folder;
  const testing::CurrentFolder inside(folder.path());
  writeBytes("plain", "");
  std::filesystem::create_directory("dir");
  EXPECT_EQ(existingFile("plain"), FileName("plain"));
  EXPECT_FALSE(existingFile("dir").has_value());
  EXPECT_FALSE(existingFile("").has_value());
  EXPECT_FALSE(existingFile("missing").has_value());
  EXPECT_FALSE(existingFile(std::string("plain\0x", 7)).has_value());  // a NUL names no file
  EXPECT_EQ(failureCode([] { (void)existingFile("a*"); }), 55);
  EXPECT_EQ(failureCode([] { (void)existingFile("a?"); }), 55);
  EXPECT_EQ(failureCode([] { (void)OutputFile::replace("nofolder/out"); }), 63);
  // 260 bytes is the longest name; components stay below the system's own limit.
  const std::string folder128 = "d/" + std::string(128, 'f');
  std::filesystem::create_directories(folder128);
  const std::string name260 = folder128 + "/" + std::string(129, 'n');
  ASSERT_EQ(name260.size(), 260u);
  EXPECT_EQ(failureCode([&] { OutputFile::openForOutput(name260).close(); }), 0);
  EXPECT_EQ(failureCode([&] { (void)OutputFile::openForOutput(name260 + "n"); }), 55);
}

}  // namespace
}  // namespace kuwake::services
