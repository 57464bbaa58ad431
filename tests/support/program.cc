/*
 * Starts the program in a forked child and watches it through pipes or a pseudo-terminal. Each way
 * of starting ends in execProgram, which never returns, so the child does not run on into test
 * code. runProgram does everything in one call; the two session classes keep the child between
 * calls and gather its output in screen_. Their waitFor searches all of that output, so text that
 * appeared earlier counts at once.
 */
#include "support/program.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kuwake::testing {
namespace {

// Takes from this process, and from what it executes, the capabilities that let root
// write, read and search regardless of permission bits.
bool dropPermissionOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the interface splits the capability sets over two 32-bit words, hence two
  // elements.
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // Root regains the bounding set at exec, so the capability leaves that set too.
    if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
    // The quotient picks the word and the remainder the bit: CAP_FOWNER is 3, so it is mask 8 in
    // data[0].
    const unsigned bit = 1u << (capability % 32);
    data[capability / 32].effective &= ~bit;
    data[capability / 32].permitted &= ~bit;
    data[capability / 32].inheritable &= ~bit;
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

// Runs in the child after fork. It leaves by _exit so that exit handlers and buffered output
// copied from the test process do not run or appear twice. Status 126 means the folder could not
// be entered, 125 that the capabilities stayed, 127 that exec failed.
[[noreturn]] void execProgram(const std::filesystem::path& folder, const ProgramOptions& options) {
  // Comes before the capabilities are dropped, so the folder is entered with the test's own
  // rights. A relative binary path is then resolved from this folder.
  if (::chdir(folder.c_str()) != 0) _exit(126);
  if (options.fileSizeLimit) {
    // Sets the soft and the hard limit alike. A write beyond it raises SIGXFSZ or, if that is
    // ignored, fails with EFBIG.
    const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                       static_cast<rlim_t>(*options.fileSizeLimit)};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  if (options.obeyPermissions && ::geteuid() == 0 && !dropPermissionOverrides()) _exit(125);
  ::setenv("LANG", options.locale.c_str(), 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_CTYPE");
  // Applied last, so an entry here can replace LANG or bring LC_ALL back.
  for (const auto& [name, value] : options.environment) ::setenv(name.c_str(), value.c_str(), 1);
  const std::string binary = options.binary.empty() ? KUWAKE_BINARY : options.binary.string();
  // The pointers lead into binary and options.arguments, which both stay alive until exec copies
  // them.
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (const std::string& argument : options.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  _exit(127);
}

// Follows the shell's convention: exit code 3 gives 3, death by SIGINT (2) gives 130.
int statusOf(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

pid_t startWithErrors(const std::filesystem::path& folder, int inputFd, int outputFd, int errorFd,
                      const ProgramOptions& options) {
  const pid_t child = ::fork();
  if (child == 0) {
    // dup2 leaves the copies open across exec, whatever the originals' close-on-exec.
    ::dup2(inputFd, 0);
    ::dup2(outputFd, 1);
    // With a negative errorFd the program shares the test's own standard error.
    if (errorFd >= 0) ::dup2(errorFd, 2);
    // Must follow the dup2 calls, which would otherwise open descriptor 1 again.
    if (options.closedOutput) ::close(1);
    execProgram(folder, options);
  }
  if (child < 0) throw std::runtime_error("fork");
  return child;
}

// Reads the two pipes to their ends, or until the deadline; false on the deadline.
bool readOutputs(pid_t child, int outputFd, int errorFd, const ProgramOptions& options,
                 ProgramResult& result) {
  bool interrupted = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
  // poll skips negative descriptors. An uncaptured error pipe starts as -1, and a finished pipe is
  // set to -1 below, which also ends the loop once both are.
  pollfd fds[2]{{outputFd, POLLIN, 0}, {errorFd, POLLIN, 0}};
  std::string* sinks[2]{&result.output, &result.errors};
  char chunk[65536];
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a closed pipe may report only POLLHUP, and the read
      // then returns 0.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, chunk, sizeof chunk);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        fds[i].fd = -1;
        continue;
      }
      sinks[i]->append(chunk, static_cast<std::size_t>(got));
      // Searches the whole output and not the new chunk, so text split over two reads is found.
      // The flag limits this to one signal.
      if (options.interruptAfter && !interrupted &&
          result.output.find(*options.interruptAfter) != std::string::npos) {
        interrupted = true;
        ::kill(child, SIGINT);
      }
    }
  }
  return true;
}

}  // namespace

pid_t startProgram(const std::filesystem::path& folder, int inputFd, int outputFd,
                   const ProgramOptions& options) {
  return startWithErrors(folder, inputFd, outputFd, -1, options);
}

ProgramResult runProgram(const std::filesystem::path& folder, std::string_view input,
                         const ProgramOptions& options) {
  int toChild[2];
  int fromChild[2];
  int errorsFromChild[2] = {-1, -1};
  // Close-on-exec keeps the parent's pipe ends out of the program. If it inherited the write end
  // of its own input, it would never see the end of that input.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0 ||
      (options.captureErrors && ::pipe2(errorsFromChild, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe");
  }
  const pid_t child =
      startWithErrors(folder, toChild[0], fromChild[1], errorsFromChild[1], options);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  // The parent has to give up its write ends, or readOutputs would wait for an end that never
  // comes.
  if (errorsFromChild[1] >= 0) ::close(errorsFromChild[1]);
  // The answers go in from a thread so that a program printing much never blocks on us.
  std::thread writer([fd = toChild[1], input, close = !options.keepInputOpen] {
    // Applies to the whole process. Writing to a program that has ended then returns an error,
    // which stops the loop, instead of killing the tests.
    signal(SIGPIPE, SIG_IGN);
    std::string_view left = input;
    while (!left.empty()) {
      const ssize_t wrote = ::write(fd, left.data(), left.size());
      if (wrote <= 0) break;
      left.remove_prefix(static_cast<std::size_t>(wrote));
    }
    if (close) ::close(fd);
  });
  ProgramResult result;
  const bool ended = readOutputs(child, fromChild[0], errorsFromChild[0], options, result);
  // Comes before the join: a writer stuck on a full pipe is released once the killed program's
  // read end is gone.
  if (!ended) ::kill(child, SIGKILL);
  ::close(fromChild[0]);
  if (errorsFromChild[0] >= 0) ::close(errorsFromChild[0]);
  // The thread uses the caller's input and the descriptor, so it must be finished before either
  // goes away.
  writer.join();
  int waitStatus = 0;
  // wait4 reaps the child and also reports its resource use; Linux gives ru_maxrss in kilobytes.
  rusage usage {};
  ::wait4(child, &waitStatus, 0, &usage);
  // Closed only after the program has ended, since an earlier close would end its input.
  if (options.keepInputOpen) ::close(toChild[1]);
  // A program killed at the deadline reports -1, not the 137 that SIGKILL would give.
  result.exitStatus = ended ? statusOf(waitStatus) : -1;
  result.peakMemoryKb = usage.ru_maxrss;
  return result;
}

TerminalSession::TerminalSession(const std::filesystem::path& folder,
                                 const ProgramOptions& options) {
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 200;
  // forkpty makes the new terminal the child's standard input, output and error, so no pipes or
  // dup2 are needed here.
  child_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty");
  if (child_ == 0) execProgram(folder, options);
}

TerminalSession::~TerminalSession() {
  // child_ is -1 once waitForExit has collected the status. Otherwise a result of 0 from waitpid
  // means still running, and the program is killed and reaped so that no zombie stays.
  if (child_ > 0) {
    int waitStatus = 0;
    if (::waitpid(child_, &waitStatus, WNOHANG) == 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &waitStatus, 0);
    }
  }
  if (master_ >= 0) ::close(master_);
}

// Repeats after partial writes and gives up silently on an error, unlike PipedProgram::type, which
// throws.
void TerminalSession::type(std::string_view keys) {
  while (!keys.empty()) {
    const ssize_t wrote = ::write(master_, keys.data(), keys.size());
    if (wrote <= 0) return;
    keys.remove_prefix(static_cast<std::size_t>(wrote));
  }
}

// Takes at most one chunk. Time-outs and read errors, such as the one Linux gives when the
// terminal's other side is closed, simply add nothing.
void TerminalSession::readAvailable(std::chrono::milliseconds timeout) {
  pollfd fds{master_, POLLIN, 0};
  if (::poll(&fds, 1, static_cast<int>(timeout.count())) <= 0) return;
  char chunk[4096];
  const ssize_t got = ::read(master_, chunk, sizeof chunk);
  if (got > 0) screen_.append(chunk, static_cast<std::size_t>(got));
}

bool TerminalSession::waitFor(std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The search comes before the time check, so text that arrived in the last slice still counts.
  while (screen_.find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    readAvailable(std::chrono::milliseconds(50));
  }
  return true;
}

void TerminalSession::sendSignal(int signalNumber) { ::kill(child_, signalNumber); }

int TerminalSession::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int waitStatus = 0;
    const pid_t done = ::waitpid(child_, &waitStatus, WNOHANG);
    if (done == child_) {
      // Picks up output written just before the end, up to one chunk.
      readAvailable(std::chrono::milliseconds(50));
      // The process id may be reused after reaping, so the destructor must not signal it.
      child_ = -1;
      return statusOf(waitStatus);
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    // Reading while waiting keeps the terminal's buffer from filling and blocking the program
    // before it can end.
    readAvailable(std::chrono::milliseconds(20));
  }
}

PipedProgram::PipedProgram(const std::filesystem::path& folder, const ProgramOptions& options,
                           int screenCapacity) {
  int toChild[2];
  int fromChild[2];
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe");
  }
  // Done before the program starts, so it never writes to a pipe of the default size. The kernel
  // may round the capacity up; 0 leaves the default.
  if (screenCapacity > 0 && ::fcntl(fromChild[1], F_SETPIPE_SZ, screenCapacity) <= 0) {
    throw std::runtime_error("F_SETPIPE_SZ");
  }
  child_ = startProgram(folder, toChild[0], fromChild[1], options);
  ::close(toChild[0]);
  ::close(fromChild[1]);
  input_ = toChild[1];
  output_ = fromChild[0];
}

PipedProgram::~PipedProgram() {
  if (child_ > 0) {
    ::kill(child_, SIGKILL);
    ::waitpid(child_, nullptr, 0);
  }
  ::close(input_);
  ::close(output_);
}

void PipedProgram::type(std::string_view bytes) {
  // Anything but a complete write counts as a failure.
  if (::write(input_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("type");
  }
}

// Returns after the first chunk, so callers loop. Polling in 50 ms slices lets the deadline be
// checked while the program is silent.
bool PipedProgram::readMore(std::chrono::steady_clock::time_point deadline) {
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{output_, POLLIN, 0};
    if (::poll(&ready, 1, 50) <= 0) continue;
    char chunk[4096];
    const ssize_t got = ::read(output_, chunk, sizeof chunk);
    if (got <= 0) return false;
    screen_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }
  return false;
}

bool PipedProgram::waitFor(std::string_view bytes, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (screen_.find(bytes) == std::string::npos) {
    if (!readMore(deadline)) return false;
  }
  return true;
}

void PipedProgram::sendSignal(int signalNumber) const { ::kill(child_, signalNumber); }

// Reads nothing, so a program blocked on a full screen pipe runs into the limit. Once collected,
// the status stays in status_ and later calls return it again.
int PipedProgram::exitStatusWithin(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int waitStatus = 0;
  while (child_ > 0 && ::waitpid(child_, &waitStatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) return -1;  // the destructor kills it
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (child_ > 0) status_ = statusOf(waitStatus);
  child_ = -1;
  return status_;
}

int PipedProgram::finish() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Draining first lets a program blocked on its output go on. The exit then has its own 60
  // seconds, so finish can take about two minutes in all.
  while (readMore(deadline)) {
  }
  return exitStatusWithin(std::chrono::seconds(60));
}

// The terminal's settings are read through the master side. Line editing, echo and signal keys
// such as Ctrl+C must all be on; a failed query counts as not ordinary.
bool TerminalSession::terminalModeIsOrdinary() const {
  struct termios mode {};
  if (::tcgetattr(master_, &mode) != 0) return false;
  return (mode.c_lflag & ICANON) != 0 && (mode.c_lflag & ECHO) != 0 && (mode.c_lflag & ISIG) != 0;
}

}  // namespace kuwake::testing
