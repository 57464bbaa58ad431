#include "services/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "services/failure.h"
#include "services/locale_codec.h"
#include "services/os_error.h"

namespace kuwake::services {
namespace {

// A whole batch of records comes from one buffer: the larger it is, the fewer batches.
constexpr std::size_t kReadBufferBytes = 1024 * 1024;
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

// ---- InputFile ----

InputFile::InputFile(int fd, std::string_view name)
    : fd_(fd), name_(name), buffer_(new char[kReadBufferBytes]) {}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      end_(other.end_),
      eof_(other.eof_) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
  if (this != &other) {
    closeDescriptor(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    pos_ = other.pos_;
    end_ = other.end_;
    eof_ = other.eof_;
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

std::size_t InputFile::available(std::size_t count) {
  if (end_ - pos_ >= count || eof_) return end_ - pos_;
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

bool InputFile::atEndOfFile() {
  const std::size_t left = available(2);
  return left == 0 || (left == 1 && buffer_[pos_] == kEndOfFileMark);
}

std::optional<InputFile::BufferedLine> InputFile::lineInBuffer() const {
  const char* start = buffer_.get() + pos_;
  const std::size_t left = end_ - pos_;
  // Before the end of the file the last byte buffered is not searched: whether an LF
  // follows a CR, or whether a 0x1A is the file's last byte, shows only with the next.
  const std::size_t searched = eof_ || left == 0 ? left : left - 1;
  if (const void* cr = std::memchr(start, '\r', searched)) {
    const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - start);
    const bool lineFeed = length + 1 < left && start[length + 1] == '\n';
    return BufferedLine{length, length + 1 + (lineFeed ? 1 : 0)};
  }
  if (!eof_) return std::nullopt;
  // The end of the file ends the line.
  const bool endMark = left > 0 && start[left - 1] == kEndOfFileMark;
  return BufferedLine{endMark ? left - 1 : left, left};
}

void InputFile::readRecordLine(std::string& line) {
  if (available(1) == 0) throw Failure::fatal(error::kReadPastEnd, name_);
  for (;;) {
    if (const std::optional<BufferedLine> next = lineInBuffer()) {
      if (next->length > kMaxLineBytes) throw Failure::fatal(error::kTextTooLong, name_);
      line.assign(buffer_.get() + pos_, next->length);
      pos_ += next->taken;
      return;
    }
    // All but the last buffered byte hold no CR, so they all belong to the line.
    if (end_ - pos_ - 1 > kMaxLineBytes) throw Failure::fatal(error::kTextTooLong, name_);
    (void)available(end_ - pos_ + 1);
  }
}

std::size_t InputFile::wholeLinesInBuffer(std::size_t maxBytes) const {
  const char* start = buffer_.get() + pos_;
  const std::size_t left = end_ - pos_;
  const bool toFileEnd = eof_ && left <= maxBytes;
  std::size_t end = left;
  if (!toFileEnd) {
    // Up to the last CR in view; the byte after it must be in view too, as it may be the
    // LF that belongs to it.
    const void* cr = left < 2 ? nullptr : ::memrchr(start, '\r', std::min(maxBytes, left - 1));
    if (cr == nullptr) return 0;
    end = static_cast<std::size_t>(static_cast<const char*>(cr) - start) + 1;
    if (start[end] == '\n') ++end;
  }
  // Every line must end within kMaxLineBytes: the last CR of each stretch of that many
  // bytes ends all the lines that start before it.
  std::size_t lineStart = 0;
  while (lineStart < end) {
    const std::size_t stretch = std::min(end - lineStart, kMaxLineBytes + 1);
    const void* cr = ::memrchr(start + lineStart, '\r', stretch);
    if (cr == nullptr) {
      // Only the file's last line ends without a CR, at the end of the file.
      const std::size_t length = end - lineStart - (start[end - 1] == kEndOfFileMark ? 1 : 0);
      const bool lastLine = toFileEnd && lineStart + stretch == end;
      return lastLine && length <= kMaxLineBytes ? end : lineStart;
    }
    lineStart = static_cast<std::size_t>(static_cast<const char*>(cr) - start) + 1;
    if (lineStart < end && start[lineStart] == '\n') ++lineStart;
  }
  return end;
}

WholeLines InputFile::readWholeLines(std::size_t maxBytes) {
  if (available(1) == 0) throw Failure::fatal(error::kReadPastEnd, name_);
  for (;;) {
    std::size_t length = wholeLinesInBuffer(maxBytes);
    if (length == 0) {
      // Not one line is whole and short enough in the buffer: the first line decides.
      const std::optional<BufferedLine> line = lineInBuffer();
      if (line && line->length > kMaxLineBytes) throw Failure::fatal(error::kTextTooLong, name_);
      if (line) length = line->taken;  // a line longer than maxBytes
    }
    if (length > 0) {
      const WholeLines lines{std::string_view(buffer_.get() + pos_, length),
                             eof_ && pos_ + length == end_};
      pos_ += length;
      return lines;
    }
    if (end_ - pos_ - 1 > kMaxLineBytes) throw Failure::fatal(error::kTextTooLong, name_);
    (void)available(end_ - pos_ + 1);
  }
}

std::string_view takeWholeLine(WholeLines& lines) {
  const std::string_view bytes = lines.bytes;
  const void* cr = std::memchr(bytes.data(), '\r', bytes.size());
  if (cr == nullptr) {
    // The file's last line, which the end of the file ends.
    lines.bytes = {};
    const bool endMark = lines.endsFile && bytes.back() == kEndOfFileMark;
    return bytes.substr(0, bytes.size() - (endMark ? 1 : 0));
  }
  const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
  const bool lineFeed = length + 1 < bytes.size() && bytes[length + 1] == '\n';
  lines.bytes.remove_prefix(length + 1 + (lineFeed ? 1 : 0));
  return bytes.substr(0, length);
}

std::size_t lineStartFrom(std::string_view wholeLines, std::size_t offset) {
  if (offset == 0) return 0;
  // A line starts right after a CR, or after the LF right behind a CR.
  std::size_t from = offset < 2 ? 0 : offset - 2;
  while (from < wholeLines.size()) {
    const void* cr = std::memchr(wholeLines.data() + from, '\r', wholeLines.size() - from);
    if (cr == nullptr) break;
    std::size_t start =
        static_cast<std::size_t>(static_cast<const char*>(cr) - wholeLines.data()) + 1;
    if (start < wholeLines.size() && wholeLines[start] == '\n') ++start;
    if (start >= offset) return start;
    from = start;
  }
  return wholeLines.size();
}

// ---- OutputFile ----

OutputFile::OutputFile(int fd, std::string_view name)
    : fd_(fd), name_(name), buffer_(new char[kWriteBufferBytes]) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    buffer_ = std::move(other.buffer_);
    used_ = std::exchange(other.used_, 0);
  }
  return *this;
}

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  write(std::string_view(&kEndOfFileMark, 1));
  (void)drain();  // nowhere to report: the program is already ending
  closeDescriptor(fd_);
}

OutputFile OutputFile::openForOutput(std::string_view name) {
  const std::string systemName = systemNameToOpen(name);
  const int fd = ::open(systemName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) failWithErrno(name);
  return OutputFile(fd, name);
}

OutputFile OutputFile::replace(std::string_view name) {
  const std::string systemName = systemNameToOpen(name);
  if (::unlink(systemName.c_str()) != 0 && errno != ENOENT) failWithErrno(name);
  return openForOutput(name);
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

std::size_t OutputFile::bytesBeforeWrite() const { return kWriteBufferBytes - used_; }

void OutputFile::writeLine(std::string_view text) {
  write(text);
  write("\r\n");
}

void OutputFile::close() {
  if (fd_ < 0) return;
  write(std::string_view(&kEndOfFileMark, 1));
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
