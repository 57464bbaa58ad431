#include "services/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "services/byte_blocks.h"
#include "services/byte_text.h"
#include "services/failure.h"
#include "services/locale_codec.h"
#include "services/os_error.h"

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

void closeDescriptor(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

LinePattern::LinePattern(std::string_view pattern) : bytes_(pattern) {
  if (pattern.empty() || pattern.size() > kMaxBytes ||
      pattern.find_first_of("\r\n") != std::string_view::npos) {
    throw Failure::fatal(error::kInvalidArgument);
  }
}

// ---- InputFile ----

InputFile::InputFile(int fd, std::string_view name)
    : fd_(fd), name_(name), buffer_(new char[kReadBufferBytes + kReadBufferPadding]()) {}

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
    closeDescriptor(fd_);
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

InputFile::~InputFile() { closeDescriptor(fd_); }

InputFile InputFile::openForInput(std::string_view name) {
  const std::string systemName = systemNameToOpen(name);
  const int fd = ::open(systemName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failWithErrno(name);
  return InputFile(fd, name);
}

std::size_t InputFile::refill(std::size_t count) {
  std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
  end_ -= pos_;
  pos_ = 0;
  while (end_ < count && !eof_) {
    const ssize_t got = ::read(fd_, buffer_.get() + end_, kReadBufferBytes - end_);
    if (got < 0) {
      if (errno == EINTR) continue;  // a signal is seen at the next record, not here
      failWithErrno(name_);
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
      if (errno == EINTR) continue;
      failWithErrno(name_);
    }
    if (got == 0) {
      atEnd = true;
      break;
    }
    lastByte = extra[static_cast<std::size_t>(got) - 1];
    offset += got;
    more = recognition.feed(std::string_view(extra.get(), static_cast<std::size_t>(got)));
  }
  if (!atEnd) {
    struct stat status {};
    if (::fstat(fd_, &status) != 0 || ::pread(fd_, &lastByte, 1, status.st_size - 1) != 1) {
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

OutputFile::OutputFile(int fd, std::string_view name, const OutputForm& form)
    : fd_(fd),
      name_(name),
      buffer_(new char[kWriteBufferBytes]),
      lineEndBytes_(form.lineEnd == LineEnd::kLf ? 1 : 2),
      closingMark_(form.closingMark) {
  write(form.start);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)),
      lineEndBytes_(other.lineEndBytes_),
      closingMark_(other.closingMark_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    used_ = std::exchange(other.used_, 0);
    lineEndBytes_ = other.lineEndBytes_;
    closingMark_ = other.closingMark_;
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  if (closingMark_) write(std::string_view(&kEndOfFileMark, 1));
  (void)drain();  // nowhere to report: the program is already ending
  closeDescriptor(fd_);
}

OutputFile OutputFile::openForOutput(std::string_view name, const OutputForm& form) {
  const std::string systemName = systemNameToOpen(name);
  const int fd = ::open(systemName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) failWithErrno(name);
  return OutputFile(fd, name, form);
}

OutputFile OutputFile::replace(std::string_view name, const OutputForm& form) {
  const std::string systemName = systemNameToOpen(name);
  if (::unlink(systemName.c_str()) != 0 && errno != ENOENT) failWithErrno(name);
  return openForOutput(name, form);
}

int OutputFile::drain() {
  std::size_t done = 0;
  int failure = 0;
  while (done < used_) {
    const ssize_t wrote = ::write(fd_, buffer_.get() + done, used_ - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      failure = errno;
      break;
    }
    done += static_cast<std::size_t>(wrote);
  }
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

void OutputFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    if (used_ == kWriteBufferBytes) flush();
    const std::size_t n = std::min(bytes.size(), kWriteBufferBytes - used_);
    std::memcpy(buffer_.get() + used_, bytes.data(), n);
    used_ += n;
    bytes.remove_prefix(n);
  }
}

void OutputFile::writeLine(std::string_view text) {
  constexpr std::string_view kCrLf = "\r\n";
  // Nearly every line fits in the buffer as it stands: one copy, no loop. CR LF is stored
  // whole; an LF line end leaves it one byte shorter, taking the LF over the CR.
  if (kWriteBufferBytes - used_ >= text.size() + 2) {
    char* at = buffer_.get() + used_ + text.size();
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size() + lineEndBytes_;
    at[0] = kCrLf[2 - lineEndBytes_];
    at[1] = '\n';
    return;
  }
  write(text);
  write(kCrLf.substr(2 - lineEndBytes_));
}

void OutputFile::close() {
  if (fd_ < 0) return;
  if (closingMark_) write(std::string_view(&kEndOfFileMark, 1));
  flush();
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) failWithErrno(name_);
}

bool fileExists(std::string_view name) {
  if (hasWildcard(name)) throw Failure::fatal(error::kBadFileName, name);
  const std::optional<std::string> systemName = toSystemName(name);
  if (name.empty() || !systemName) return false;
  struct stat status {};
  return ::stat(systemName->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace kuwake::services
