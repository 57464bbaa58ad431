#include "services/files/system_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "services/failure.h"
#include "services/files/open_inputs.h"
#include "services/files/spellings.h"
#include "services/os_error.h"
#include "services/process/locale_codec.h"
#include "services/process/signals.h"

namespace kuwake::services {
namespace {

// The name in the locale's codeset; one that cannot be converted is error 55.
std::string requiredSystemName(const FileName& name) {
  std::optional<std::string> systemName = systemNameOf(name);
  if (!systemName) throw Failure::fatal(error::kBadFileName, name.bytes());
  return std::move(*systemName);
}

[[noreturn]] void failWithErrno(const FileName& name) {
  throw Failure::fatal(errorCodeFor(errno), name.bytes());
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
    if (errno == ENOENT || errno == ENOTDIR) return {FileKind::kMissing, 0, {}};
    return {FileKind::kRefused, errorCodeFor(errno), {}};
  }
  return {S_ISREG(status.st_mode) ? FileKind::kPlainFile : FileKind::kOther, 0, {}};
}

int openToReadSystemName(const std::string& systemName) {
  // A FIFO blocks here until a writer comes: a signal must still end the program.
  return retryOnSignal([&] { return ::open(systemName.c_str(), O_RDONLY | O_CLOEXEC); });
}

// The lock of a file that a run of the program writes: exclusive, so that another run
// finds it held. False when the file system keeps no such locks; the file is written all
// the same then.
bool takeWritersLock(int fd, const FileName& name) {
  if (retryOnSignal([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0) return true;
  if (errno == EWOULDBLOCK) throw Failure::fatal(error::kAccessDenied, name.bytes());
  if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL) return false;
  failWithErrno(name);
}

// A run that removed the name between the creation and the lock has left fd a file of no
// name, or of another: it is in use.
void checkStillNamed(int fd, const std::string& systemName, const FileName& name) {
  struct stat opened {};
  struct stat named {};
  if (retryOnSignal([&] { return ::fstat(fd, &opened); }) != 0) failWithErrno(name);
  const bool hasName = retryOnSignal([&] { return ::lstat(systemName.c_str(), &named); }) == 0;
  if (!hasName && errno != ENOENT) failWithErrno(name);
  if (!hasName || !(identityOf(opened) == identityOf(named))) {
    throw Failure::fatal(error::kAccessDenied, name.bytes());
  }
}

// Opens the plain file at systemName and takes its writers' lock, so that no other run is
// writing it while this one removes the name (the descriptor, to close after the removal,
// or -1 when the name has gone meanwhile). A file another run holds is error 75.
int lockForRemoval(const std::string& systemName, const FileName& name) {
  const int fd = retryOnSignal(
      [&] { return ::open(systemName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) {
    if (errno == ENOENT || errno == ELOOP) return -1;  // gone, or a link now: nothing to check
    failWithErrno(name);
  }
  try {
    (void)takeWritersLock(fd, name);
  } catch (...) {
    ::close(fd);
    throw;
  }
  return fd;
}

}  // namespace

SystemFile SystemFile::openedInput(Handle handle, std::string_view reportName) {
  const int fd = static_cast<int>(handle);
  SystemFile file(handle);
  struct stat status {};
  if (retryOnSignal([&] { return ::fstat(fd, &status); }) != 0) {
    throw Failure::fatal(errorCodeFor(errno), reportName);
  }
  noteInputOpened(handle, identityOf(status));
  // Taken with the identity: the outputs copy them, and need no further look.
  file.permissions_ = static_cast<std::uint32_t>(status.st_mode & 0777);
  if (S_ISREG(status.st_mode)) file.openedSize_ = static_cast<std::uint64_t>(status.st_size);
  return file;
}

SystemFile SystemFile::openToRead(const FileName& name) {
  const std::string systemName = requiredSystemName(name);
  int fd = openToReadSystemName(systemName);
  int failure = errno;
  if (fd < 0 && failure == ENOENT) {
    // A name with 〜 may name a file written with the other form of it.
    for (const auto& [spelling, other] :
         otherSystemNames(name, systemName, [](const FileName& n) { return systemNameOf(n); })) {
      fd = openToReadSystemName(other);
      failure = errno;
      if (fd >= 0 || failure != ENOENT) break;
    }
  }
  if (fd < 0) {
    errno = failure;
    failWithErrno(name);
  }
  return openedInput(fd, name.bytes());
}

SystemFile SystemFile::openSpelledToRead(std::string_view spelling, std::string_view reportName) {
  const int fd = openToReadSystemName(std::string(spelling));
  if (fd < 0) throw Failure::fatal(errorCodeFor(errno), reportName);
  return openedInput(fd, reportName);
}

std::optional<SystemFile> SystemFile::createNewIfFree(const FileName& name,
                                                      std::uint32_t permissions,
                                                      NameCheck nameCheck) {
  const std::string systemName = requiredSystemName(name);
  const int fd = retryOnSignal([&] {
    return ::open(systemName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  static_cast<mode_t>(permissions & 0666));
  });
  if (fd < 0 && errno == EEXIST) return std::nullopt;
  if (fd < 0) failWithErrno(name);
  SystemFile file(fd);
  if (takeWritersLock(fd, name) && nameCheck == NameCheck::kAfterLock) {
    checkStillNamed(fd, systemName, name);
  }
  return file;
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
  if (retryOnSignal([&] { return ::fstat(static_cast<int>(handle_), &status); }) != 0) {
    return errorCodeFor(errno);
  }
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

void removeFileName(const FileName& name) {
  const std::string systemName = requiredSystemName(name);
  struct stat status {};
  int lock = -1;
  if (retryOnSignal([&] { return ::lstat(systemName.c_str(), &status); }) != 0) {
    if (errno != ENOENT) failWithErrno(name);
    // Nothing to remove. What comes to stand there before the new file is made, unchecked
    // here, stops its exclusive creation (64) instead of being removed.
    return;
  }
  if (S_ISREG(status.st_mode)) {
    if (isOpenInput(identityOf(status))) throw Failure::fatal(error::kAccessDenied, name.bytes());
    // A file its owner protected stays as it is, though its folder would let it go.
    if (retryOnSignal([&] { return ::access(systemName.c_str(), W_OK); }) != 0) {
      failWithErrno(name);
    }
    lock = lockForRemoval(systemName, name);
  }
  const int removed = retryOnSignal([&] { return ::unlink(systemName.c_str()); });
  const int failure = errno;
  if (lock >= 0) ::close(lock);
  if (removed != 0 && failure != ENOENT) {
    errno = failure;
    failWithErrno(name);
  }
}

FileLookup lookUpName(const FileName& name) {
  return lookUpSpellings(name, [](const FileName& n) { return systemNameOf(n); }, lookUpSystemName);
}

FileLookup lookUpSpelledName(std::string_view spelling) {
  return lookUpSystemName(std::string(spelling));
}

}  // namespace kuwake::services
