#include "services/files/text_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/failure.h"
#include "services/process/signals.h"
#include "services/text/byte_blocks.h"
#include "services/text/byte_text.h"

namespace kuwake::services {
namespace {

constexpr std::size_t kReadBufferBytes = 256 * 1024;
// The line pass reads up to kLineScanOverread bytes past the last byte buffered, which lie
// in this padding behind the buffer; none of them counts.
constexpr std::size_t kReadBufferPadding = 6 * kBlockBytes;
static_assert(kLineScanOverread <= kReadBufferPadding);
constexpr std::size_t kMaxNameBytes = 260;
constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kCrLf = "\r\n";

bool hasWildcard(std::string_view name) {
  // One pass: find_first_of would search the set of two at each byte of the name.
  return std::any_of(name.begin(), name.end(),
                     [](char byte) { return byte == '*' || byte == '?'; });
}

// A name to open or remove: what no system accepts is error 55 before any system call.
void checkNameToOpen(std::string_view name) {
  if (hasWildcard(name) || name.size() > kMaxNameBytes) {
    throw Failure::fatal(error::kBadFileName, name);
  }
}

}  // namespace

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
      endsWithMark_(other.endsWithMark_),
      restCheck_(other.restCheck_),
      checkedUpTo_(other.checkedUpTo_),
      fileOffset_(other.fileOffset_),
      readFromStart_(other.readFromStart_),
      scanner_(std::move(other.scanner_)) {}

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
    restCheck_ = other.restCheck_;
    checkedUpTo_ = other.checkedUpTo_;
    fileOffset_ = other.fileOffset_;
    readFromStart_ = other.readFromStart_;
    scanner_ = std::move(other.scanner_);
  }
  return *this;
}

InputFile::~InputFile() = default;

InputFile InputFile::openForInput(const FileName& name) {
  checkNameToOpen(name.bytes());
  // Only the padding is cleared: the line pass may load it, and no byte there ever counts.
  std::unique_ptr<char[]> buffer(new char[kReadBufferBytes + kReadBufferPadding]);
  std::memset(buffer.get() + kReadBufferBytes, 0, kReadBufferPadding);
  return InputFile(SystemFile::openToRead(name), name.bytes(), std::move(buffer));
}

std::uint32_t InputFile::permissions() const { return file_.permissions(); }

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
    char* const into = buffer_.get() + end_;
    const std::size_t room = kReadBufferBytes - end_;
    std::size_t got = 0;
    // After a restart the file is read from the offsets kept here, as it has no other way
    // back to its start.
    const int code = readFromStart_ ? file_.readAt(fileOffset_, into, room, got)
                                    : file_.read(into, room, got);
    if (code != 0) throw Failure::fatal(code, name_);
    // A short read that reaches the length the file had when opened is at its end: a small
    // source is read in one call.
    if (got == 0 || (got < room && file_.endedAt(fileOffset_ + got))) eof_ = true;
    if (restCheck_ && fileOffset_ + got > checkedUpTo_) {
      const std::size_t seen = static_cast<std::size_t>(checkedUpTo_ - std::min(checkedUpTo_, fileOffset_));
      restCheck_->feed(std::string_view(into + seen, got - seen));
      checkedUpTo_ = fileOffset_ + got;
    }
    end_ += got;
    fileOffset_ += got;
  }
  return end_ - pos_;
}

SourceForm InputFile::recogniseForm(FormCheck check) {
  FormRecognition recognition;
  (void)refill(kReadBufferBytes);
  bool more = recognition.feed(std::string_view(buffer_.get(), end_));
  char lastByte = end_ > 0 ? buffer_[end_ - 1] : '\0';
  bool atEnd = eof_;
  // What more the form needs is read beside the buffer, which stays as the lines need it:
  // all the rest of the file, unless the rest may be checked as the lines are read, once a
  // character beyond ASCII has shown the file to be UTF-8 so far.
  std::unique_ptr<char[]> extra;
  std::uint64_t offset = end_;
  while (more && !atEnd && (check == FormCheck::kBeforeReading || !recognition.sawMultiByte())) {
    checkSignals();  // a big file takes seconds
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
  if (more && !atEnd) {
    restCheck_ = recognition.utf8();
    checkedUpTo_ = offset;
  }
  if (!atEnd) {
    std::uint64_t size = 0;
    std::size_t got = 0;
    int code = file_.size(size);
    if (code == 0 && size > 0) code = file_.readAt(size - 1, &lastByte, 1, got);
    if (code != 0) throw Failure::fatal(code, name_);
  }
  const SourceForm form = recognition.form(restCheck_ ? FormRecognition::kSoFar
                                                      : FormRecognition::kWhole);
  endsWithMark_ = lastByte == kEndOfFileMark;
  if (form.lineEnd == LineEnd::kLf) lineEnd_ = '\n';
  if (form.encoding == TextEncoding::kUtf8 && form.byteOrderMark) pos_ = kUtf8ByteOrderMark.size();
  return form;
}

bool InputFile::formFailed() const {
  return restCheck_ && (restCheck_->failed() || (eof_ && !restCheck_->valid()));
}

SourceForm InputFile::restartAsCp932(SourceForm form) {
  restCheck_.reset();
  pos_ = 0;
  end_ = 0;
  eof_ = false;
  fileOffset_ = 0;
  readFromStart_ = true;
  form.encoding = TextEncoding::kCp932;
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

const LineBatch& InputFile::readBatch(const LinePattern& pattern) {
  // Before the end of the file, a CR as the last byte buffered cannot end a line yet:
  // whether an LF follows shows only with the next byte. The last line of the file, and
  // every line that runs past the buffered bytes, take the reading below.
  const std::size_t searchedEnd = end_ > pos_ ? end_ - 1 : pos_;
  const LineScanner::Pass pass =
      scanner_.scan(buffer_.get(), pos_, searchedEnd, lineEnd_, pattern);
  if (!scanner_.batch().empty()) {
    pos_ = pass.next;
    return scanner_.batch();
  }
  if (pass.stop == LineScanner::Stop::kLineTooLong) failLineTooLong();
  if (atEndOfFile()) {
    lastLine_ = {};
    return lastLine_;
  }
  const std::string_view record = readRecordView();
  findCopies(record, pattern, lastLineCopies_);
  lastLineRun_ = {record.data(), record.data(), record.data() + record.size(),
                  lastLineCopies_.data() + lastLineCopies_.size(), 1};
  lastLine_ = {std::span<const LineRun>(&lastLineRun_, 1), lastLineCopies_.data(), {}, 1};
  return lastLine_;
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
  if (lineEndBytes_ == 1) lineEndPair_[0] = '\n';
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
      lineEndPair_(other.lineEndPair_),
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
    lineEndPair_ = other.lineEndPair_;
    closingMark_ = other.closingMark_;
  }
  return *this;
}

OutputFile::~OutputFile() { finish(); }

OutputFile OutputFile::openForOutput(const FileName& name, const OutputForm& form) {
  checkNameToOpen(name.bytes());
  // The buffer first: a file once created is always closed with its mark.
  std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
  return OutputFile(SystemFile::createNew(name, form.permissions, form.nameCheck), name.bytes(), std::move(buffer),
                    form);
}

std::optional<OutputFile> OutputFile::openForOutputIfFree(const FileName& name,
                                                          const OutputForm& form) {
  checkNameToOpen(name.bytes());
  std::unique_ptr<char[]> buffer(new char[kBufferBytes]);
  std::optional<SystemFile> file = SystemFile::createNewIfFree(name, form.permissions, form.nameCheck);
  if (!file) return std::nullopt;
  return OutputFile(std::move(*file), name.bytes(), std::move(buffer), form);
}

OutputFile OutputFile::replace(const FileName& name, const OutputForm& form) {
  checkNameToOpen(name.bytes());
  removeFileName(name);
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

bool OutputFile::makeRoomFor(std::size_t textBytes) {
  flush();
  return textBytes + 2 <= kBufferBytes;
}

void OutputFile::writeApart(std::string_view lines, std::string_view text,
                            std::span<const TextEdit> edits) {
  if (!lines.empty()) writeLines(lines);
  writeLine(text, edits);
}

void OutputFile::writeLinesOneByOne(std::string_view lines) {
  // A line ends at the first CR LF (an LF before it is a byte of the line), or LF.
  const std::string_view lineEnd = kCrLf.substr(2 - lineEndBytes_);
  for (std::size_t end; !lines.empty(); lines.remove_prefix(end)) {
    end = lines.find(lineEnd) + lineEnd.size();
    if (!hasRoomFor(end - lineEndBytes_)) flush();
    std::memcpy(buffer_.get() + used_, lines.data(), end);
    used_ += end;
  }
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
  if (used_ == kBufferBytes) flush();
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
  if (closingMark_ && !markQueued_ && (used_ < kBufferBytes || drain() == 0)) {
    buffer_[used_++] = kEndOfFileMark;
    markQueued_ = true;
  }
  if (markQueued_ != closingMark_ || drain() != 0) {
    // What could not be written is lost, but the file keeps only whole records and its mark.
    file_.cutBack(wholeBytes_, closingMark_ ? std::string_view(&kEndOfFileMark, 1) : std::string_view());
  }
  (void)file_.close();
}

FileLookup lookUpFile(const FileName& name) {
  if (hasWildcard(name.bytes())) throw Failure::fatal(error::kBadFileName, name.bytes());
  if (name.empty()) return {FileKind::kMissing, 0, name};
  return lookUpName(name);
}

std::optional<FileName> existingFile(const FileName& name) {
  FileLookup lookup = lookUpFile(name);
  if (lookup.kind == FileKind::kRefused) throw Failure::fatal(lookup.errorCode, name.bytes());
  if (lookup.kind != FileKind::kPlainFile) return std::nullopt;
  return std::move(lookup.name);
}

}  // namespace kuwake::services
