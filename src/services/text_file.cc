#include "services/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "services/byte_blocks.h"
#include "services/byte_text.h"
#include "services/failure.h"
#include "services/locale_codec.h"
#include "services/os_error.h"
#include "services/signals.h"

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

// The name for a system call that opens or removes a file; a name that cannot name a
// file on this system is error 55.
std::string systemNameToOpen(std::string_view name) {
  if (hasWildcard(name) || name.size() > kMaxNameBytes) {
    throw Failure::fatal(error::kBadFileName, name);
  }
  std::optional<std::string> systemName = toSystemName(name);
  if (!systemName) throw Failure::fatal(error::kBadFileName, name);
  return std::move(*systemName);
}

[[noreturn]] void failWithErrno(std::string_view name) {
  throw Failure::fatal(errorCodeFor(errno), name);
}

// A call interrupted by a signal is made again, unless the signal ends the program.
template <typename Call>
int retryOnSignal(Call call) {
  for (;;) {
    const int result = call();
    if (result >= 0 || errno != EINTR) return result;
    checkSignals();
  }
}

void closeDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The files open for reading. As Windows refuses to delete a file that is open, so no
// output may replace one (a list named like an output of one of its entries).
struct OpenInput {
  int fd;
  dev_t device;
  ino_t inode;
};
std::vector<OpenInput> openInputs;

void noteInputOpened(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) == 0) openInputs.push_back({fd, status.st_dev, status.st_ino});
}

void closeInput(int& fd) {
  std::erase_if(openInputs, [fd](const OpenInput& input) { return input.fd == fd; });
  closeDescriptor(fd);
}

bool isOpenInput(const struct stat& status) {
  return std::any_of(openInputs.begin(), openInputs.end(), [&](const OpenInput& input) {
    return input.device == status.st_dev && input.inode == status.st_ino;
  });
}

}  // namespace

LinePattern::LinePattern(std::string_view pattern) : bytes_(pattern) {
  if (pattern.empty() || pattern.size() > kMaxBytes ||
      pattern.find_first_of("\r\n") != std::string_view::npos) {
    throw Failure::fatal(error::kInvalidArgument);
  }
}

// ---- InputFile ----

InputFile::InputFile(int fd, std::string_view name, std::unique_ptr<char[]> buffer)
    : fd_(fd), name_(name), buffer_(std::move(buffer)) {}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      end_(other.end_),
      eof_(other.eof_),
      lineEnd_(other.lineEnd_),
      endsWithMark_(other.endsWithMark_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    closeInput(fd_);
    fd_ = std::exchange(other.fd_, -1);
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

InputFile::~InputFile() { closeInput(fd_); }

InputFile InputFile::openForInput(std::string_view name) {
  const std::string systemName = systemNameToOpen(name);
  std::unique_ptr<char[]> buffer(new char[kReadBufferBytes + kReadBufferPadding]());
  // A FIFO blocks here until a writer comes: a signal must still end the program.
  const int fd = retryOnSignal([&] { return ::open(systemName.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) failWithErrno(name);
  noteInputOpened(fd);
  return InputFile(fd, name, std::move(buffer));
}

std::size_t InputFile::refill(std::size_t count) {
  std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  while (end_ < count && !eof_) {
    const ssize_t got = ::read(fd_, buffer_.get() + end_, kReadBufferBytes - end_);
    if (got < 0) {
      if (errno != EINTR) failWithErrno(name_);
      checkSignals();  // a FIFO may block here for ever
      continue;
    }
    if (got == 0) eof_ = true;
    end_ += static_cast<std::size_t>(got);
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
  for (off_t offset = static_cast<off_t>(end_); more && !atEnd;) {
    if (!extra) extra.reset(new char[kReadBufferBytes]);
    const ssize_t got = ::pread(fd_, extra.get(), kReadBufferBytes, offset);
    if (got < 0) {
      if (errno != EINTR) failWithErrno(name_);
      checkSignals();
      continue;
    }
    atEnd = got == 0;
    if (atEnd) break;
    lastByte = extra[static_cast<std::size_t>(got) - 1];
    offset += got;
    more = recognition.feed(std::string_view(extra.get(), static_cast<std::size_t>(got)));
  }
  if (!atEnd) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0 ||
        retryOnSignal([&] { return static_cast<int>(::pread(fd_, &lastByte, 1, status.st_size - 1)); }) != 1) {
      failWithErrno(name_);
    }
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

OutputFile::OutputFile(int fd, std::string_view name, std::unique_ptr<char[]> buffer,
                       const OutputForm& form)
    : fd_(fd),
      name_(name),
      buffer_(std::move(buffer)),
      used_(form.start.size()),
      lineEndBytes_(form.lineEnd == LineEnd::kLf ? 1 : 2),
      closingMark_(form.closingMark) {
  std::copy(form.start.begin(), form.start.end(), buffer_.get());
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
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
    fd_ = std::exchange(other.fd_, -1);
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
  const std::string systemName = systemNameToOpen(name);
  // The buffer first: a file once created is always closed with its mark.
  std::unique_ptr<char[]> buffer(new char[kWriteBufferBytes]);
  const int fd = retryOnSignal(
      [&] { return ::open(systemName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
  if (fd < 0) failWithErrno(name);
  return OutputFile(fd, name, std::move(buffer), form);
}

OutputFile OutputFile::replace(std::string_view name, const OutputForm& form) {
  const std::string systemName = systemNameToOpen(name);
  struct stat status {};
  if (retryOnSignal([&] { return ::lstat(systemName.c_str(), &status); }) != 0) {
    if (errno != ENOENT) failWithErrno(name);
  } else if (S_ISREG(status.st_mode)) {
    if (isOpenInput(status)) throw Failure::fatal(error::kAccessDenied, name);
    // A file its owner protected stays as it is, though its folder would let it go.
    if (retryOnSignal([&] { return ::access(systemName.c_str(), W_OK); }) != 0) {
      failWithErrno(name);
    }
  }
  if (retryOnSignal([&] { return ::unlink(systemName.c_str()); }) != 0 && errno != ENOENT) {
    failWithErrno(name);
  }
  return openForOutput(name, form);
}

int OutputFile::drain() noexcept {
  std::size_t done = 0;
  int failure = 0;
  while (done < used_) {
    const ssize_t wrote = ::write(fd_, buffer_.get() + done, used_ - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;  // nothing was written; a signal is seen at the next record
      failure = errno;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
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
  if (const int failure = drain(); failure != 0) {
    errno = failure;
    failWithErrno(name_);
  }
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
  for (std::string_view part : {text, kCrLf.substr(2 - lineEndBytes_)}) {
    while (!part.empty()) {
      const ssize_t wrote = ::write(fd_, part.data(), part.size());
      if (wrote < 0) {
        if (errno == EINTR) continue;
        failWithErrno(name_);
      }
      written_ += static_cast<std::size_t>(wrote);
      part.remove_prefix(static_cast<std::size_t>(wrote));
    }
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
  if (fd_ < 0) return;
  if (closingMark_) queueMark();
  flush();
  const int fd = std::exchange(fd_, -1);
  // Linux has closed the descriptor even when close is interrupted.
  if (::close(fd) != 0 && errno != EINTR) failWithErrno(name_);
}

void OutputFile::finish() noexcept {
  if (fd_ < 0) return;
  if (closingMark_ && !markQueued_ && (used_ < kWriteBufferBytes || drain() == 0)) {
    buffer_[used_++] = kEndOfFileMark;
    markQueued_ = true;
  }
  if (markQueued_ != closingMark_ || drain() != 0) {
    // What could not be written is lost, but the file keeps only whole records and its mark.
    if (::ftruncate(fd_, static_cast<off_t>(wholeBytes_)) == 0 && closingMark_) {
      while (::pwrite(fd_, &kEndOfFileMark, 1, static_cast<off_t>(wholeBytes_)) < 0 &&
             errno == EINTR) {
      }
    }
  }
  closeDescriptor(fd_);
}

namespace {

FileLookup lookUpSystemName(const std::string& systemName) {
  struct stat status {};
  if (retryOnSignal([&] { return ::stat(systemName.c_str(), &status); }) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {FileKind::kMissing};
    return {FileKind::kRefused, errorCodeFor(errno)};
  }
  return {S_ISREG(status.st_mode) ? FileKind::kPlainFile : FileKind::kOther};
}

}  // namespace

FileLookup lookUpFile(std::string_view name) {
  if (hasWildcard(name)) throw Failure::fatal(error::kBadFileName, name);
  const std::optional<std::string> systemName = toSystemName(name);
  if (name.empty() || !systemName) return {FileKind::kMissing};
  const FileLookup lookup = lookUpSystemName(*systemName);
  // A listed name with 〜 may name a file typed with the other form of it.
  if (lookup.kind != FileKind::kMissing || !switchCharacterForms(name)) return lookup;
  const FileLookup other = lookUpSystemName(*toSystemName(name));
  if (other.kind == FileKind::kMissing) (void)switchCharacterForms(name);
  return other.kind == FileKind::kMissing ? lookup : other;
}

bool fileExists(std::string_view name) {
  const FileLookup lookup = lookUpFile(name);
  if (lookup.kind == FileKind::kRefused) throw Failure::fatal(lookup.errorCode, name);
  return lookup.kind == FileKind::kPlainFile;
}

}  // namespace kuwake::services
