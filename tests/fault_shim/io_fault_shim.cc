// A shared library put in front of the C library (LD_PRELOAD) to make one call of the
// program fail. It covers every file and console call the program imports (the fault test
// checks that against `nm -D`): those on a name, relative or absolute, and those on
// descriptors 0 to 2 or opened by a name. The calls the C library makes inside itself (the
// locale, the codec's modules) never come here. The codec's calls (iconv_open, iconv) are
// counted apart, each function by itself.
//   KUWAKE_SHIM_LOG      file that gets one line per counted call: "<n> <call> <kind>",
//                        n counting the calls of that function on that kind of file
//                        (console, path, input, output; the codec's have "codec")
//   KUWAKE_SHIM_CALL     the function and kind of the call to change, as "read input"
//   KUWAKE_SHIM_AT       its number (1-based; none: count only). Numbered by function and
//                        kind, a call keeps its number however often the progress output
//                        happens to be written.
//   KUWAKE_SHIM_ERRNO    the errno it fails with, or 0 for a short transfer (read and
//                        write move half the bytes asked for; other calls run unchanged)
//   KUWAKE_SHIM_ICONV_ERRNO    the errno a codec call fails with; alone, every iconv_open
//   KUWAKE_SHIM_ICONV_OPEN_AT  the iconv_open call that fails (1-based)
//   KUWAKE_SHIM_ICONV_AT       the iconv call that fails (1-based)
//   KUWAKE_SHIM_ICONV_ONWARD   when set, the codec calls after that one fail too
//   KUWAKE_SHIM_SIGACTION_ERRNO  when set, every sigaction fails with this errno
#include <dlfcn.h>
#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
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
int logFd = -2;

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

long settingOf(const char* name, long otherwise) {
  const char* text = getenv(name);
  return text == nullptr ? otherwise : strtol(text, nullptr, 10);
}

void logCall(long number, const char* call, const char* kind) {
  if (logFd == -2) {
    const char* name = getenv("KUWAKE_SHIM_LOG");
    logFd = name == nullptr ? -1
                            : static_cast<int>(syscall(SYS_openat, AT_FDCWD, name,
                                                       O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC,
                                                       0644));
  }
  if (logFd < 0) return;
  char line[128];
  const int length = snprintf(line, sizeof line, "%ld %s %s\n", number, call, kind);
  syscall(SYS_write, logFd, line, static_cast<size_t>(length));
}

enum class Change { kNone, kFail, kShort };

// How many calls of each function on each kind there were so far.
struct Counter {
  char name[32];
  long count;
};
Counter counters[64];

long& counterOf(const char* call, const char* kind) {
  char name[32];
  snprintf(name, sizeof name, "%s %s", call, kind);
  for (Counter& counter : counters) {
    if (counter.name[0] == '\0') memcpy(counter.name, name, sizeof name);
    if (strcmp(counter.name, name) == 0) return counter.count;
  }
  return counters[0].count;  // more kinds than the program has: never reached
}

// Counts a call of the program's own and says what to do with it.
Change countCall(const char* call, const char* kind) {
  const long number = ++counterOf(call, kind);
  logCall(number, call, kind);
  char name[32];
  snprintf(name, sizeof name, "%s %s", call, kind);
  const char* target = getenv("KUWAKE_SHIM_CALL");
  if (target == nullptr || strcmp(target, name) != 0 || number != settingOf("KUWAKE_SHIM_AT", 0)) {
    return Change::kNone;
  }
  const long failWith = settingOf("KUWAKE_SHIM_ERRNO", 0);
  if (failWith == 0) return Change::kShort;
  errno = static_cast<int>(failWith);
  return Change::kFail;
}

// Counts a codec call; true when it is to fail (errno set): the at-th, and with onward
// every one after it.
bool codecCallFails(const char* call, long& count, long at, bool onward) {
  logCall(++count, call, "codec");
  const long failWith = settingOf("KUWAKE_SHIM_ICONV_ERRNO", 0);
  if (failWith == 0 || at == 0 || count < at || (count > at && !onward)) return false;
  errno = static_cast<int>(failWith);
  return true;
}

bool onward() { return getenv("KUWAKE_SHIM_ICONV_ONWARD") != nullptr; }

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

int openCommon(int dirFd, const char* path, int flags, mode_t mode) {
  using OpenAt = int (*)(int, const char*, int, ...);
  static const OpenAt realOpenAt = next<OpenAt>("openat");
  if (countCall("open", "path") == Change::kFail) return -1;
  return noteOpened(realOpenAt(dirFd, path, flags, mode), flags);
}

mode_t modeArgument(int flags, va_list arguments) {
  return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE
             ? static_cast<mode_t>(va_arg(arguments, int))
             : 0;
}

template <typename Function, typename... Arguments>
int pathCall(const char* symbol, const char* path, Arguments... arguments) {
  static const Function real = next<Function>(symbol);
  if (countCall(symbol, "path") == Change::kFail) return -1;
  return real(path, arguments...);
}

// A call on a descriptor that moves no bytes: failed when its turn comes.
template <typename Function, typename... Arguments>
int descriptorCall(const char* symbol, int fd, Arguments... arguments) {
  static const Function real = next<Function>(symbol);
  if (const char* kind = kindOf(fd); kind != nullptr && countCall(symbol, kind) == Change::kFail) {
    return -1;
  }
  return real(fd, arguments...);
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
  return openCommon(AT_FDCWD, path, flags, mode);
}

int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int openat(int dirFd, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = modeArgument(flags, arguments);
  va_end(arguments);
  return openCommon(dirFd, path, flags, mode);
}

ssize_t read(int fd, void* buffer, size_t count) {
  return transferCall<ssize_t (*)(int, void*, size_t)>("read", fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  return transferCall<ssize_t (*)(int, const void*, size_t)>("write", fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  return transferCall<ssize_t (*)(int, void*, size_t, off_t)>("pread", fd, buffer, count, offset);
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset)
    __attribute__((alias("pread")));

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  return transferCall<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite", fd, buffer, count,
                                                                     offset);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset)
    __attribute__((alias("pwrite")));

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
  return descriptorCall<int (*)(int, off_t)>("ftruncate", fd, length);
}

int fstat(int fd, struct stat* status) {
  return descriptorCall<int (*)(int, struct stat*)>("fstat", fd, status);
}

int flock(int fd, int operation) {
  return descriptorCall<int (*)(int, int)>("flock", fd, operation);
}

int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  return descriptorCall<int (*)(int, int, ...)>("fcntl", fd, command, argument);
}

int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));

int isatty(int fd) {
  static const auto real = next<int (*)(int)>("isatty");
  const char* kind = kindOf(fd);
  if (kind != nullptr && countCall("isatty", kind) == Change::kFail) return 0;
  return real(fd);
}

int tcgetattr(int fd, struct termios* mode) {
  return descriptorCall<int (*)(int, struct termios*)>("tcgetattr", fd, mode);
}

int tcsetattr(int fd, int when, const struct termios* mode) {
  return descriptorCall<int (*)(int, int, const struct termios*)>("tcsetattr", fd, when, mode);
}

int ppoll(struct pollfd* fds, nfds_t count, const struct timespec* timeout,
          const sigset_t* mask) {
  static const auto real =
      next<int (*)(struct pollfd*, nfds_t, const struct timespec*, const sigset_t*)>("ppoll");
  if (count > 0 && countCall("ppoll", kindOf(fds[0].fd) ? kindOf(fds[0].fd) : "console") ==
                       Change::kFail) {
    return -1;
  }
  return real(fds, count, timeout, mask);
}

int unlink(const char* path) { return pathCall<int (*)(const char*)>("unlink", path); }

int chdir(const char* path) { return pathCall<int (*)(const char*)>("chdir", path); }

ssize_t readlink(const char* path, char* buffer, size_t size) {
  static const auto real = next<ssize_t (*)(const char*, char*, size_t)>("readlink");
  if (countCall("readlink", "path") == Change::kFail) return -1;
  return real(path, buffer, size);
}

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
  static long count = 0;
  // KUWAKE_SHIM_ICONV_ERRNO alone fails them all.
  const bool all = getenv("KUWAKE_SHIM_ICONV_OPEN_AT") == nullptr &&
                   getenv("KUWAKE_SHIM_ICONV_AT") == nullptr;
  if (codecCallFails("iconv_open", count, all ? 1 : settingOf("KUWAKE_SHIM_ICONV_OPEN_AT", 0),
                     all || onward())) {
    return reinterpret_cast<iconv_t>(-1);
  }
  return real(to, from);
}

size_t iconv(iconv_t handle, char** in, size_t* inLeft, char** out, size_t* outLeft) {
  static const auto real = next<size_t (*)(iconv_t, char**, size_t*, char**, size_t*)>("iconv");
  static long count = 0;
  if (codecCallFails("iconv", count, settingOf("KUWAKE_SHIM_ICONV_AT", 0), onward())) {
    return static_cast<size_t>(-1);
  }
  return real(handle, in, inLeft, out, outLeft);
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
