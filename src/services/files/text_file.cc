#include "services/files/text_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/failure.h"
#include "services/text/byte_blocks.h"
#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

constexpr std::size_t kReadBufferBytes = 256 * 1024;
// Zero bytes behind the read buffer, so that whole blocks may be loaded from any byte
// buffered. The line pass steps two blocks from an offset before the last byte buffered,
// and also loads them at a line pattern's last byte: it reads at most
// 2 * kBlockBytes + LinePattern::kMaxBytes - 2 bytes past the buffered ones. Those bytes
// never count: CRs there are masked off, and a pattern copy is taken only before a CR.
constexpr std::size_t kReadBufferPadding = 4 * kBlockBytes;
static_assert(2 * kBlockBytes + LinePattern::kMaxBytes - 2 <= kReadBufferPadding);
constexpr std::size_t kWriteBufferBytes = 128 * 1024;
constexpr std::size_t kMaxNameBytes = 260;
constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kCrLf = "\r\n";

bool hasWildcard(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

// A name to open or remove: what no system accepts is error 55 before any system call.
std::string_view checkedNameToOpen(std::string_view name) {
  if (hasWildcard(name) || name.size() > kMaxNameBytes) {
    throw Failure::fatal(error::kBadFileName, name);
  }
  return name;
}

}  // namespace

LinePattern::LinePattern(std::string_view pattern) : bytes_(pattern) {
  if (pattern.empty() || pattern.size() > kMaxBytes ||
      pattern.find_first_of("\r\n") != std::string_view::npos) {
    throw Failure::internalFault();
  }
}

// ---- InputFile ----

InputFile::InputFile(SystemFile file, std::string_view name, std::unique_ptr<char[]> buffer)
    : file_(std::move(file)), name_(name), buffer_(std::move(buffer)) {}

InputFile::InputFile(InputFile&& other) noexcept
    : file_(std::move(other.file_)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      end_(other.end_),
      eof_(other.eof_),
      lineEnd_(other.lineEnd_),
      endsWithMark_(other.endsWithMark_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    file_ = std::move(other.file_);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    pos_ = other.pos_;
    end_ = other.end_;
    eof_ = other.eof_;
    lineEnd_ = other.lineEnd_;
    endsWithMark_ = other.endsWithMark_;
  }
  return *this;
}

InputFile::~InputFile() = default;

InputFile InputFile::openForInput(std::string_view name) {
  checkedNameToOpen(name);
  std::unique_ptr<char[]> buffer(new char[kReadBufferBytes + kReadBufferPadding]());
  return InputFile(SystemFile::openToRead(name), name, std::move(buffer));
}

InputFile InputFile::openSpelledForInput(std::string_view spelling, std::string_view reportName) {
  std::unique_ptr<char[]> buffer(new char[kReadBufferBytes + kReadBufferPadding]());
  return InputFile(SystemFile::openSpelledToRead(spelling, reportName), reportName,
                   std::move(buffer));
}

std::size_t InputFile::refill(std::size_t count) {
  std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  while (end_ < count && !eof_) {
    std::size_t got = 0;
    if (const int code = file_.read(buffer_.get() + end_, kReadBufferBytes - end_, got); code != 0) {
      throw Failure::fatal(code, name_);
    }
    if (got == 0) eof_ = true;
    end_ += got;
  }
  return end_ - pos_;
}

SourceForm InputFile::recogniseForm() {
  FormRecognition recognition;
  (void)refill(kReadBufferBytes);
  bool more = recognition.feed(std::string_view(buffer_.get(), end_));
  char lastByte = end_ > 0 ? buffer_[end_ - 1] : '\0';
  bool atEnd = eof_;
  // What more the form needs is read beside the buffer, which stays as the lines need it.
  std::unique_ptr<char[]> extra;
  for (std::uint64_t offset = end_; more && !atEnd;) {
    if (!extra) extra.reset(new char[kReadBufferBytes]);
    std::size_t got = 0;
    if (const int code = file_.readAt(offset, extra.get(), kReadBufferBytes, got); code != 0) {
      throw Failure::fatal(code, name_);
    }
    atEnd = got == 0;
    if (atEnd) break;
    lastByte = extra[got - 1];
    offset += got;
    more = recognition.feed(std::string_view(extra.get(), got));
  }
  if (!atEnd) {
    std::uint64_t size = 0;
    std::size_t got = 0;
    int code = file_.size(size);
    if (code == 0 && size > 0) code = file_.readAt(size - 1, &lastByte, 1, got);
    if (code != 0) throw Failure::fatal(code, name_);
  }
  const SourceForm form = recognition.form();
  endsWithMark_ = lastByte == kEndOfFileMark;
  if (form.lineEnd == LineEnd::kLf) lineEnd_ = '\n';
  if (form.encoding == TextEncoding::kUtf8 && form.byteOrderMark) pos_ = kUtf8ByteOrderMark.size();
  return form;
}

bool InputFile::atEndOfFile() {
  const std::size_t left = available(2);
  return left == 0 || (left == 1 && buffer_[pos_] == kEndOfFileMark);
}

std::string_view InputFile::readRecordViewFromFile() {
  if (available(1) == 0) throw Failure::fatal(error::kReadPastEnd, name_);
  for (;;) {
    if (const std::optional<std::string_view> line = takeBufferedLine()) return *line;
    const char* start = buffer_.get() + pos_;
    const std::size_t left = end_ - pos_;
    if (eof_) {
      // A line end as the file's last byte ends the line; so does the end of the file,
      // less a final 0x1A.
      const bool closed = start[left - 1] == lineEnd_ || start[left - 1] == kEndOfFileMark;
      const std::size_t length = closed ? left - 1 : left;
      if (length > kMaxLineBytes) failLineTooLong();
      pos_ = end_;
      return {start, length};
    }
    if (left - 1 > kMaxLineBytes) failLineTooLong();
    (void)refill(left + 1);
  }
}

std::string_view InputFile::readRecordViewFinding(const LinePattern& pattern,
                                                  PatternCopies& copies) {
  const std::size_t left = end_ - pos_;
  if (left >= 2) {
    const char* start = buffer_.get() + pos_;
    const std::size_t searched = left - 1;  // as in takeBufferedLine
    const Block crs = filledBlock(lineEnd_);
    const PatternBlocks blocks(pattern.bytes());
    // Two blocks a step: most lines end within two or three.
    constexpr std::size_t kStepBytes = 2 * kBlockBytes;
    const auto crBitsAt = [&](std::size_t at) { return bitsOf(loadBlock(start + at) == crs); };
    PatternCopies found;
    for (std::size_t offset = 0; offset < searched; offset += kStepBytes) {
      std::uint32_t crBits = crBitsAt(offset) | crBitsAt(offset + kBlockBytes) << kBlockBytes;
      // Bytes past the buffered ones are padding or stale: no CR there counts.
      if (searched - offset < kStepBytes) {
        crBits &= static_cast<std::uint32_t>((std::uint64_t{1} << (searched - offset)) - 1);
      }
      if (!found.more) {
        // Checked in full, and only those before the line's CR.
        std::uint32_t candidates = blocks.candidatesAt(start + offset) |
                                   blocks.candidatesAt(start + offset + kBlockBytes) << kBlockBytes;
        if (crBits != 0) candidates &= (crBits & (0U - crBits)) - 1;
        for (; candidates != 0 && !found.more; candidates &= candidates - 1) {
          const std::size_t at = offset + static_cast<std::size_t>(std::countr_zero(candidates));
          if (!blocks.matchesAt(start + at)) continue;
          if (found.first == kNotFound) {
            found.first = at;
          } else {
            found.more = true;
          }
        }
      }
      if (crBits != 0) {
        copies = found;
        return takeLine(offset + static_cast<std::size_t>(std::countr_zero(crBits)));
      }
    }
  }
  // The lines that run past the buffered bytes, and the file's last line.
  const std::string_view line = readRecordView();
  copies = findCopies(line, pattern.bytes());
  return line;
}

void InputFile::failLineTooLong() const { throw Failure::fatal(error::kTextTooLong, name_); }

void InputFile::readRecordLine(std::string& line) { line.assign(readRecordView()); }

// ---- OutputFile ----

OutputFile::OutputFile(SystemFile file, std::string_view name, std::unique_ptr<char[]> buffer,
                       const OutputForm& form)
    : file_(std::move(file)),
      name_(name),
      buffer_(std::move(buffer)),
      used_(form.start.size()),
      lineEndBytes_(form.lineEnd == LineEnd::kLf ? 1 : 2),
      closingMark_(form.closingMark) {
  std::copy(form.start.begin(), form.start.end(), buffer_.get());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : file_(std::move(other.file_)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)),
      written_(std::exchange(other.written_, 0)),
      wholeBytes_(std::exchange(other.wholeBytes_, 0)),
      markQueued_(std::exchange(other.markQueued_, false)),
      lineEndBytes_(other.lineEndBytes_),
      closingMark_(other.closingMark_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    finish();
    file_ = std::move(other.file_);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    used_ = std::exchange(other.used_, 0);
    written_ = std::exchange(other.written_, 0);
    wholeBytes_ = std::exchange(other.wholeBytes_, 0);
    markQueued_ = std::exchange(other.markQueued_, false);
    lineEndBytes_ = other.lineEndBytes_;
    closingMark_ = other.closingMark_;
  }
  return *this;
}

OutputFile::~OutputFile() { finish(); }

OutputFile OutputFile::openForOutput(std::string_view name, const OutputForm& form) {
  checkedNameToOpen(name);
  // The buffer first: a file once created is always closed with its mark.
  std::unique_ptr<char[]> buffer(new char[kWriteBufferBytes]);
  return OutputFile(SystemFile::createNew(name), name, std::move(buffer), form);
}

std::optional<OutputFile> OutputFile::openForOutputIfFree(std::string_view name,
                                                          const OutputForm& form) {
  checkedNameToOpen(name);
  std::unique_ptr<char[]> buffer(new char[kWriteBufferBytes]);
  std::optional<SystemFile> file = SystemFile::createNewIfFree(name);
  if (!file) return std::nullopt;
  return OutputFile(std::move(*file), name, std::move(buffer), form);
}

OutputFile OutputFile::replace(std::string_view name, const OutputForm& form) {
  removeFileName(checkedNameToOpen(name));
  return openForOutput(name, form);
}

int OutputFile::drain() noexcept {
  std::size_t done = 0;
  const int failure = file_.write(buffer_.get(), used_, done);
  // The buffer starts at a record's start, so the last line end that reached the file
  // ends the last whole record in it (an LF of an LF-ended file, which no record holds).
  for (std::size_t at = done; at >= lineEndBytes_; --at) {
    if (buffer_[at - 1] == '\n' && (lineEndBytes_ == 1 || buffer_[at - 2] == '\r')) {
      wholeBytes_ = written_ + at;
      break;
    }
  }
  written_ += done;
  // Keep only what did not reach the file, so that a retry never writes a byte twice.
  std::memmove(buffer_.get(), buffer_.get() + done, used_ - done);
  used_ -= done;
  return failure;
}

void OutputFile::flush() {
  if (const int failure = drain(); failure != 0) throw Failure::fatal(failure, name_);
}

void OutputFile::writeLine(std::string_view text) {
  const std::size_t size = text.size() + 2;
  // The buffer is written out only between records, so that a failed write can be cut
  // back to whole records.
  if (kWriteBufferBytes - used_ < size) flush();
  if (size > kWriteBufferBytes) return writeLongLine(text);
  char* at = buffer_.get() + used_;
  std::memcpy(at, text.data(), text.size());
  // CR LF is stored whole; an LF line end leaves it one byte shorter, the LF over the CR.
  at[text.size()] = kCrLf[2 - lineEndBytes_];
  at[text.size() + 1] = '\n';
  used_ += text.size() + lineEndBytes_;
}

void OutputFile::writeLongLine(std::string_view text) {
  for (const std::string_view part : {text, kCrLf.substr(2 - lineEndBytes_)}) {
    std::size_t wrote = 0;
    const int failure = file_.write(part.data(), part.size(), wrote);
    written_ += wrote;
    if (failure != 0) throw Failure::fatal(failure, name_);
  }
  wholeBytes_ = written_;
}

void OutputFile::queueMark() {
  if (markQueued_) return;
  if (used_ == kWriteBufferBytes) flush();
  buffer_[used_++] = kEndOfFileMark;
  markQueued_ = true;
}

void OutputFile::close() {
  if (!file_.isOpen()) return;
  if (closingMark_) queueMark();
  flush();
  if (const int failure = file_.close(); failure != 0) throw Failure::fatal(failure, name_);
}

void OutputFile::finish() noexcept {
  if (!file_.isOpen()) return;
  if (closingMark_ && !markQueued_ && (used_ < kWriteBufferBytes || drain() == 0)) {
    buffer_[used_++] = kEndOfFileMark;
    markQueued_ = true;
  }
  if (markQueued_ != closingMark_ || drain() != 0) {
    // What could not be written is lost, but the file keeps only whole records and its mark.
    file_.cutBack(wholeBytes_, closingMark_ ? std::string_view(&kEndOfFileMark, 1) : std::string_view());
  }
  (void)file_.close();
}

FileLookup lookUpFile(std::string_view name) {
  if (hasWildcard(name)) throw Failure::fatal(error::kBadFileName, name);
  if (name.empty()) return {FileKind::kMissing};
  return lookUpName(name);
}

bool fileExists(std::string_view name) {
  const FileLookup lookup = lookUpFile(name);
  if (lookup.kind == FileKind::kRefused) throw Failure::fatal(lookup.errorCode, name);
  return lookup.kind == FileKind::kPlainFile;
}

}  // namespace kuwake::services
