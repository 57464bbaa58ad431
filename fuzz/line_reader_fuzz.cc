// Fuzz target: the record-line reader over arbitrary bytes, both ways of reading, after the
// form of the file is found (CR or LF line ends, a UTF-8 byte-order mark skipped). The lines
// it gives, with their terminators, are the file again (but a final 0x1A); a line over
// 32,767 bytes is error 15 and nothing else fails; reading on at the end is error 54; a
// pattern looked for while reading is found at every place it stands in the line.
// An input that starts with 0xFF puts its bytes from the fourth on behind padding lines that
// end near 256 KiB, 512 KiB, 768 KiB or 1 MiB (the next two bytes say which and how near;
// bit 2 of the first of them makes them LF lines), so that the reader's buffer ends inside
// them: at a CR, between CR and LF, at an LF, before a final 0x1A.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "services/failure.h"
#include "services/files/text_file.h"

namespace {

using kuwake::fuzz::check;
using kuwake::fuzz::ModelLine;
using kuwake::services::Failure;
using kuwake::services::InputFile;

// One in-memory file, refilled for every input and opened by its name like any file.
int memoryFile = -1;
std::string memoryFileName;

// Patterns the reader looks for while it reads a line: the city, and two bytes that stand
// apart from it in many inputs.
constexpr std::string_view kPatterns[] = {"\x8D\xE4\x8E\x73", "s\x8D"};

// The lines of the last batch read that are not yet taken, in file order.
std::deque<std::string> batchLines;

// Takes count plain lines into batchLines, checking that none holds the pattern and that
// each ends in the file's line end.
void takePlain(std::string_view plain, std::size_t count, std::string_view pattern,
               std::string_view lineEnd) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t end = plain.find(lineEnd);
    check(end != std::string_view::npos, "every plain line ends in the file's line end");
    check(plain.substr(0, end).find(pattern) == std::string_view::npos,
          "a plain line holds no copy of the pattern");
    batchLines.emplace_back(plain.substr(0, end));
    plain.remove_prefix(end + lineEnd.size());
  }
  check(plain.empty(), "the plain lines are whole lines");
}

// Takes a batch's lines into batchLines, checking its plain lines and that the copies
// reported in each record are every copy in the record.
void takeBatch(const kuwake::services::LineBatch& batch, std::string_view pattern,
               std::string_view lineEnd) {
  for (std::size_t n = 0; n < batch.runs.size(); ++n) {
    takePlain(batch.runs[n].plainLines(), batch.plainCountOf(n), pattern, lineEnd);
    const std::string_view record = batch.runs[n].record();
    const std::span<const std::size_t> copies = batch.copiesOf(n);
    std::size_t k = 0;
    for (std::size_t at = record.find(pattern); at != std::string_view::npos;
         at = record.find(pattern, at + 1)) {
      check(k < copies.size() && copies[k++] == at,
            "every copy is reported, in order, where it stands");
    }
    check(k == copies.size(), "no copy is reported that is not there");
    batchLines.emplace_back(record);
  }
  const std::size_t before = batch.runs.empty() ? 0 : batch.runs.back().lines;
  check(batch.tail.empty() == (batch.lines == before), "the tail holds the lines after the runs");
  takePlain(batch.tail, batch.lines - before, pattern, lineEnd);
}

// The code of the Failure that reading one line raises, 0 when it reads. Line number k is
// read by readRecordLine when k is odd, and by readBatch with one of the patterns when it
// is even (54 at the end of the file, where a batch is empty); the lines of a batch are
// taken one at a time before the file is read again.
int readFailureCode(InputFile& file, std::string& line, std::size_t k, char lineEnd) {
  try {
    if (batchLines.empty()) {
      if (k % 2 == 1) {
        file.readRecordLine(line);
        return 0;
      }
      const std::string_view pattern = kPatterns[k / 2 % 2];
      const kuwake::services::LinePattern linePattern(pattern);
      const kuwake::services::LineBatch& batch = file.readBatch(linePattern);
      if (batch.empty()) return 54;
      takeBatch(batch, pattern, lineEnd == '\n' ? "\n" : "\r\n");
    }
    line = batchLines.front();
    batchLines.pop_front();
  } catch (const Failure& failure) {
    return failure.code();
  }
  return 0;
}

// The file an input stands for: the input itself, or padding and the input's tail.
std::string fileOf(std::string_view input) {
  constexpr std::size_t kStep = 256 * 1024;
  if (input.size() < 3 || input[0] != '\xFF') return std::string(input);
  const auto paddingOf = [](std::string_view lineEnd) {
    std::string lines;
    while (lines.size() < 5 * kStep) lines.append(4096 - lineEnd.size(), 'p').append(lineEnd);
    return lines;
  };
  static const std::string crLfPadding = paddingOf("\r\n");
  static const std::string lfPadding = paddingOf("\n");
  const auto choice = static_cast<unsigned char>(input[1]);
  const std::size_t length = ((choice & 3) + 1) * kStep +
                             static_cast<std::size_t>(static_cast<signed char>(input[2]) * 64);
  return ((choice & 4) != 0 ? lfPadding : crLfPadding).substr(0, length).append(input.substr(3));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  memoryFile = memfd_create("kuwake-lines", MFD_CLOEXEC);
  check(memoryFile >= 0, "memfd_create");
  memoryFileName = "/proc/self/fd/" + std::to_string(memoryFile);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string content = fileOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view bytes = content;
  check(ftruncate(memoryFile, 0) == 0, "ftruncate");
  check(pwrite(memoryFile, content.data(), content.size(), 0) ==
            static_cast<ssize_t>(content.size()),
        "pwrite");

  // The form as the run finds it first: a file whose first 32,768 bytes hold an LF and no
  // CR has its lines end at every LF; a UTF-8 byte-order mark is no data. UTF-16 is never
  // read.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return 0;
  const std::string_view sample = bytes.substr(0, kuwake::services::kFormSampleBytes);
  const char lineEnd =
      sample.find('\n') != std::string_view::npos && sample.find('\r') == std::string_view::npos
          ? '\n'
          : '\r';
  std::string_view body = bytes;
  if (body.starts_with(kuwake::services::kUtf8ByteOrderMark)) body.remove_prefix(3);

  // The model itself: the lines and their terminators give back the file.
  const std::vector<ModelLine> model = kuwake::fuzz::modelLines(body, lineEnd);
  std::string rebuilt;
  for (const ModelLine& expected : model) {
    check(expected.text.find(lineEnd) == std::string_view::npos, "a line holds no line end");
    check(expected.terminator == "\r\n" || expected.terminator == "\r" ||
              expected.terminator == "\n" || &expected == &model.back(),
          "only the last line may lack a terminator");
    rebuilt.append(expected.text).append(expected.terminator);
  }
  const bool endMark = !body.empty() && body.back() == '\x1A';
  check(rebuilt == (endMark ? body.substr(0, body.size() - 1) : body),
        "lines give back the file");

  batchLines.clear();
  InputFile file = InputFile::openForInput(memoryFileName);
  const kuwake::services::SourceForm form = file.recogniseForm();
  check((form.lineEnd == kuwake::services::LineEnd::kLf) == (lineEnd == '\n'),
        "the line end found is the model's");
  check(file.endsWithMark() == (!bytes.empty() && bytes.back() == '\x1A'),
        "the final 0x1A is seen before the lines are read");
  std::string line;
  std::size_t k = 0;
  for (const ModelLine& expected : model) {
    check(!batchLines.empty() || !file.atEndOfFile(), "not at the end before the last line");
    if (expected.text.size() > kuwake::services::kMaxLineBytes) {
      check(readFailureCode(file, line, k, lineEnd) == 15, "an overlong line is error 15");
      return 0;
    }
    check(readFailureCode(file, line, k++, lineEnd) == 0, "a line within the limit reads");
    check(line == expected.text, "the line as the model splits it");
  }
  check(file.atEndOfFile(), "at the end after the last line");
  // Only a final 0x1A left unread after a line end may still read, as one empty line.
  int code = readFailureCode(file, line, k++, lineEnd);
  if (code == 0) {
    check(endMark && line.empty() && file.atEndOfFile(), "past the end only the 0x1A is left");
    code = readFailureCode(file, line, k, lineEnd);
  }
  check(code == 54, "reading past the end is error 54");
  return 0;
}
