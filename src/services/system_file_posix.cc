/*
 * Carries out the file operations with POSIX descriptors. A name passes through toSystemName
 * before it reaches open, unlink or stat, while a raised Failure carries the name as the caller
 * gave it. Once a file is open, read, write and close need only the descriptor and turn errno into
 * an error code.
 */
#include "services/system_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "services/failure.h"
#include "services/locale_codec.h"
#include "services/os_error.h"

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

}  // namespace

SystemFile SystemFile::openToRead(std::string_view name) {
  const int fd = ::open(systemNameOf(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failWithErrno(name);
  return SystemFile(fd);
}

SystemFile SystemFile::createNew(std::string_view name) {
  const int fd =
      ::open(systemNameOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) failWithErrno(name);
  return SystemFile(fd);
}

int SystemFile::read(char* bytes, std::size_t size, std::size_t& got) noexcept {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(handle_), bytes, size);
    if (n >= 0) {
      // Set only on success: after an error got keeps the caller's value.
      got = static_cast<std::size_t>(n);
      return 0;
    }
    if (errno != EINTR) return errorCodeFor(errno);  // a signal is seen at the next record
  }
}

int SystemFile::write(const char* bytes, std::size_t size, std::size_t& wrote) noexcept {
  wrote = 0;
  // One call may take only part: of 100 bytes, if 60 go and the next call fails, wrote stays 60
  // beside the error code.
  while (wrote < size) {
    const ssize_t n = ::write(static_cast<int>(handle_), bytes + wrote, size - wrote);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errorCodeFor(errno);
    }
    wrote += static_cast<std::size_t>(n);
  }
  return 0;
}

int SystemFile::close() noexcept {
  if (handle_ == kClosed) return 0;
  // Marked closed before the call, so a failed close is not repeated on a number that another open
  // may hold by then.
  const int fd = static_cast<int>(std::exchange(handle_, kClosed));
  return ::close(fd) == 0 ? 0 : errorCodeFor(errno);
}

void removeFileName(std::string_view name) {
  if (::unlink(systemNameOf(name).c_str()) != 0 && errno != ENOENT) failWithErrno(name);
}

bool isPlainFile(std::string_view name) {
  const std::optional<std::string> systemName = toSystemName(name);
  if (!systemName) return false;
  struct stat status {};
  // stat follows links, so a link to a plain file counts as one.
  return ::stat(systemName->c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace kuwake::services
