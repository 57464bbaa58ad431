#include "services/files/system_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "services/failure.h"
#include "services/files/open_inputs.h"
#include "services/os_error.h"
#include "services/process/locale_codec.h"
#include "services/process/signals.h"

namespace kuwake::services {
namespace {

// The name in the locale's codeset; one that cannot be converted is error 55.
std::string systemNameOf(std::string_view name) {
  std::optional<std::string> systemName = toSystemName(name);
  if (!systemName) throw Failure::fatal(error::kBadFileName, name);
  return std::move(*systemName);
}

[[noreturn]] void failWithErrno(std::string_view name) {
  throw Failure::fatal(errorCodeFor(errno), name);
}

// A call interrupted by a signal is made again, unless the signal ends the program.
template <typename Call>
auto retryOnSignal(Call call) {
  for (;;) {
    const auto result = call();
    if (result >= 0 || errno != EINTR) return result;
    checkSignals();
  }
}

// What a read or pread gave: 0 with the bytes got, or the error code.
int readOutcome(ssize_t n, std::size_t& got) {
  if (n < 0) return errorCodeFor(errno);
  got = static_cast<std::size_t>(n);
  return 0;
}

FileIdentity identityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

FileLookup lookUpSystemName(const std::string& systemName) {
  struct stat status {};
  if (retryOnSignal([&] { return ::stat(systemName.c_str(), &status); }) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {FileKind::kMissing};
    return {FileKind::kRefused, errorCodeFor(errno)};
  }
  return {S_ISREG(status.st_mode) ? FileKind::kPlainFile : FileKind::kOther};
}

}  // namespace

SystemFile SystemFile::openToRead(std::string_view name) {
  return openSpelledToRead(systemNameOf(name), name);
}

SystemFile SystemFile::openSpelledToRead(std::string_view spelling, std::string_view reportName) {
  const std::string systemName(spelling);
  // A FIFO blocks here until a writer comes: a signal must still end the program.
  const int fd = retryOnSignal([&] { return ::open(systemName.c_str(), O_RDONLY | O_CLOEXEC); });
  if (fd < 0) failWithErrno(reportName);
  SystemFile file(fd);
  struct stat status {};
  if (::fstat(fd, &status) == 0) noteInputOpened(fd, identityOf(status));
  return file;
}

std::optional<SystemFile> SystemFile::createNewIfFree(std::string_view name) {
  const std::string systemName = systemNameOf(name);
  const int fd = retryOnSignal(
      [&] { return ::open(systemName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
  if (fd < 0 && errno == EEXIST) return std::nullopt;
  if (fd < 0) failWithErrno(name);
  return SystemFile(fd);
}

int SystemFile::read(char* bytes, std::size_t size, std::size_t& got) {
  const int fd = static_cast<int>(handle_);
  // A FIFO may block here for ever.
  return readOutcome(retryOnSignal([&] { return ::read(fd, bytes, size); }), got);
}

int SystemFile::write(const char* bytes, std::size_t size, std::size_t& wrote) noexcept {
  wrote = 0;
  while (wrote < size) {
    const ssize_t n = ::write(static_cast<int>(handle_), bytes + wrote, size - wrote);
    if (n < 0) {
      if (errno == EINTR) continue;  // nothing was written; a signal is seen at the next record
      return errorCodeFor(errno);
    }
    wrote += static_cast<std::size_t>(n);
  }
  return 0;
}

int SystemFile::readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got) {
  const int fd = static_cast<int>(handle_);
  const auto at = static_cast<off_t>(offset);
  return readOutcome(retryOnSignal([&] { return ::pread(fd, bytes, size, at); }), got);
}

int SystemFile::size(std::uint64_t& bytes) const {
  struct stat status {};
  if (::fstat(static_cast<int>(handle_), &status) != 0) return errorCodeFor(errno);
  bytes = static_cast<std::uint64_t>(status.st_size);
  return 0;
}

void SystemFile::cutBack(std::size_t length, std::string_view closing) noexcept {
  const int fd = static_cast<int>(handle_);
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0 || closing.empty()) return;
  while (::pwrite(fd, closing.data(), closing.size(), static_cast<off_t>(length)) < 0 &&
         errno == EINTR) {
  }
}

int SystemFile::close() noexcept {
  if (handle_ == kClosed) return 0;
  noteInputClosed(handle_);
  const int fd = static_cast<int>(std::exchange(handle_, kClosed));
  // Linux has closed the descriptor even when close is interrupted.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errorCodeFor(errno);
}

void removeFileName(std::string_view name) {
  const std::string systemName = systemNameOf(name);
  struct stat status {};
  if (retryOnSignal([&] { return ::lstat(systemName.c_str(), &status); }) != 0) {
    if (errno != ENOENT) failWithErrno(name);
  } else if (S_ISREG(status.st_mode)) {
    if (isOpenInput(identityOf(status))) throw Failure::fatal(error::kAccessDenied, name);
    // A file its owner protected stays as it is, though its folder would let it go.
    if (retryOnSignal([&] { return ::access(systemName.c_str(), W_OK); }) != 0) {
      failWithErrno(name);
    }
  }
  if (retryOnSignal([&] { return ::unlink(systemName.c_str()); }) != 0 && errno != ENOENT) {
    failWithErrno(name);
  }
}

FileLookup lookUpName(std::string_view name) {
  const std::optional<std::string> systemName = toSystemName(name);
  if (!systemName) return {FileKind::kMissing};
  const FileLookup lookup = lookUpSystemName(*systemName);
  // A listed name with 〜 may name a file typed with the other form of it.
  if (lookup.kind != FileKind::kMissing || !switchCharacterForms(name)) return lookup;
  const FileLookup other = lookUpSystemName(*toSystemName(name));
  if (other.kind == FileKind::kMissing) (void)switchCharacterForms(name);
  return other.kind == FileKind::kMissing ? lookup : other;
}

FileLookup lookUpSpelledName(std::string_view spelling) {
  return lookUpSystemName(std::string(spelling));
}

}  // namespace kuwake::services
