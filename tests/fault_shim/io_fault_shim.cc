// A shared library put in front of the C library (LD_PRELOAD) to make one system call of
// the program fail. It counts the program's own file and console calls: those on relative
// names (the program runs in its folder; the locale and the libraries are absolute), and
// those on descriptors 0 to 2 or opened by such a name.
//   KUWAKE_SHIM_LOG      file that gets one line per counted call: "<n> <call> <kind>"
//   KUWAKE_SHIM_AT       the number of the call to change (1-based; none: count only)
//   KUWAKE_SHIM_ERRNO    the errno it fails with, or 0 for a short transfer (read and
//                        write move half the bytes asked for; other calls run unchanged)
//   KUWAKE_SHIM_ICONV_ERRNO  when set, every iconv_open fails with this errno
//   KUWAKE_SHIM_SIGACTION_ERRNO  when set, every sigaction fails with this errno
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMaxTracked = 4096;
bool tracked[kMaxTracked];
char kinds[kMaxTracked];  // 'i' input, 'o' output
long callCount = 0;
int logFd = -2;

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

long settingOf(const char* name, long otherwise) {
  const char* text = getenv(name);
  return text == nullptr ? otherwise : strtol(text, nullptr, 10);
}

void logCall(const char* call, const char* kind) {
  if (logFd == -2) {
    const char* name = getenv("KUWAKE_SHIM_LOG");
    logFd = name == nullptr ? -1
                            : static_cast<int>(syscall(SYS_openat, AT_FDCWD, name,
                                                       O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                                       0644));
  }
  if (logFd < 0) return;
  char line[128];
  const int length = snprintf(line, sizeof line, "%ld %s %s\n", callCount, call, kind);
  syscall(SYS_write, logFd, line, static_cast<size_t>(length));
}

enum class Change { kNone, kFail, kShort };

// Counts a call of the program's own and says what to do with it.
Change countCall(const char* call, const char* kind) {
  ++callCount;
  logCall(call, kind);
  if (callCount != settingOf("KUWAKE_SHIM_AT", 0)) return Change::kNone;
  const long failWith = settingOf("KUWAKE_SHIM_ERRNO", 0);
  if (failWith == 0) return Change::kShort;
  errno = static_cast<int>(failWith);
  return Change::kFail;
}

bool ownName(const char* path) { return path != nullptr && path[0] != '/'; }

const char* kindOf(int fd) {
  if (fd >= 0 && fd <= 2) return "console";
  if (fd >= 0 && fd < kMaxTracked && tracked[fd]) return kinds[fd] == 'i' ? "input" : "output";
  return nullptr;
}

int noteOpened(int fd, int flags) {
  if (fd >= 0 && fd < kMaxTracked) {
    tracked[fd] = true;
    kinds[fd] = (flags & O_ACCMODE) == O_RDONLY ? 'i' : 'o';
  }
  return fd;
}

int openCommon(const char* symbol, int dirFd, const char* path, int flags, mode_t mode) {
  using OpenAt = int (*)(int, const char*, int, ...);
  static const OpenAt realOpenAt = next<OpenAt>("openat");
  if (ownName(path) && countCall(symbol, "path") == Change::kFail) return -1;
  const int fd = realOpenAt(dirFd, path, flags, mode);
  return ownName(path) ? noteOpened(fd, flags) : fd;
}

mode_t modeArgument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
             ? static_cast<mode_t>(va_arg(arguments, int))
             : 0;
}

template <typename Function, typename... Arguments>
int pathCall(const char* symbol, const char* path, Arguments... arguments) {
  static const Function real = next<Function>(symbol);
  if (ownName(path) && countCall(symbol, "path") == Change::kFail) return -1;
  return real(path, arguments...);
}

template <typename Function, typename Buffer, typename... Rest>
ssize_t transferCall(const char* symbol, int fd, Buffer buffer, size_t count, Rest... rest) {
  static const Function real = next<Function>(symbol);
  if (const char* kind = kindOf(fd)) {
    switch (countCall(symbol, kind)) {
      case Change::kFail:
        return -1;
      case Change::kShort:
        return real(fd, buffer, count > 1 ? count / 2 : count, rest...);
      case Change::kNone:
        break;
    }
  }
  return real(fd, buffer, count, rest...);
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return openCommon("open", AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dirFd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return openCommon("open", dirFd, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  return transferCall<ssize_t (*)(int, void*, size_t)>("read", fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  return transferCall<ssize_t (*)(int, const void*, size_t)>("write", fd, buffer, count);
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return transferCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite", fd, buffer, count,
                                                                     offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  return transferCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64", fd, buffer, count,
                                                                     offset);
}

int close(int fd) {
  static const auto real = next<int (*)(int)>("close");
  if (const char* kind = kindOf(fd); kind != nullptr && fd > 2) {
    tracked[fd] = false;
    // A failed close has still closed the descriptor, as on Linux.
    if (countCall("close", kind) == Change::kFail) {
      const int failure = errno;
      real(fd);
      errno = failure;
      return -1;
    }
  }
  return real(fd);
}

int ftruncate(int fd, off_t length) {
  static const auto real = next<int (*)(int, off_t)>("ftruncate");
  if (const char* kind = kindOf(fd); kind != nullptr && countCall("ftruncate", kind) == Change::kFail) {
    return -1;
  }
  return real(fd, length);
}

int unlink(const char* path) { return pathCall<int (*)(const char*)>("unlink", path); }

int access(const char* path, int mode) {
  return pathCall<int (*)(const char*, int)>("access", path, mode);
}

int stat(const char* path, struct stat* status) {
  return pathCall<int (*)(const char*, struct stat*)>("stat", path, status);
}

int lstat(const char* path, struct stat* status) {
  return pathCall<int (*)(const char*, struct stat*)>("lstat", path, status);
}

iconv_t iconv_open(const char* to, const char* from) {
  static const auto real = next<iconv_t (*)(const char*, const char*)>("iconv_open");
  if (const long failWith = settingOf("KUWAKE_SHIM_ICONV_ERRNO", 0); failWith != 0) {
    errno = static_cast<int>(failWith);
    return reinterpret_cast<iconv_t>(-1);
  }
  return real(to, from);
}

int sigaction(int signalNumber, const struct sigaction* action, struct sigaction* previous) {
  using Sigaction = int (*)(int, const struct sigaction*, struct sigaction*);
  static const auto real = next<Sigaction>("sigaction");
  if (const long failWith = settingOf("KUWAKE_SHIM_SIGACTION_ERRNO", 0); failWith != 0) {
    errno = static_cast<int>(failWith);
    return -1;
  }
  return real(signalNumber, action, previous);
}

}  // extern "C"
