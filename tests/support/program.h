// Runs the real built program as an operator would: in a given folder, with its answers
// piped in, or on a real pseudo-terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kuwake::testing {

struct ProgramResult {
  std::string output;  // standard output, as the terminal would get it (UTF-8)
  std::string errors;  // standard error, when ProgramOptions::captureErrors
  int exitStatus = -1;   // -1 when the program had to be killed (after 4 minutes)
  long peakMemoryKb = 0;  // the program's largest resident set (getrusage ru_maxrss)
};

struct ProgramOptions {
  // A file-size limit in bytes for the program (as `ulimit -f` sets one).
  std::optional<long> fileSizeLimit;
  // The value of LANG; the program converts its texts for this locale.
  std::string locale = "C.UTF-8";
  // Makes permission bits hold for the program even when the tests run as root: it runs
  // without the capabilities that pass them (as root it then has the owner's rights only).
  bool obeyPermissions = false;
  // The command-line arguments (UTF-8), and the program to run when not the built one.
  std::vector<std::string> arguments;
  std::filesystem::path binary;
  // Standard error into ProgramResult::errors instead of the test's own.
  bool captureErrors = false;
  // Standard input stays open after the input until the program ends, so that a wait
  // for a key blocks instead of taking the end of input as the key.
  bool keepInputOpen = false;
  // Sends SIGINT (as Ctrl+C does) once standard output holds this text.
  std::optional<std::string> interruptAfter;
  // Starts the program with its standard output closed.
  bool closedOutput = false;
  // More environment variables for the program, as name and value.
  std::vector<std::pair<std::string, std::string>> environment;
};

// Runs the program in folder with input on its standard input, to its end (killed after
// four minutes).
[[nodiscard]] ProgramResult runProgram(const std::filesystem::path& folder, std::string_view input,
                                       const ProgramOptions& options = {});

// Starts the program in folder with inputFd and outputFd as its standard input and output;
// every other descriptor the caller wants the program not to hold must be close-on-exec.
[[nodiscard]] pid_t startProgram(const std::filesystem::path& folder, int inputFd, int outputFd,
                                 const ProgramOptions& options = {});

// The program with its standard input and output on two pipes that the test holds, so that
// it writes and reads only when it wants to: a screen pipe of screenCapacity bytes that
// nobody reads fills and blocks the program's output. A program still running at the end
// is killed.
class PipedProgram {
 public:
  explicit PipedProgram(const std::filesystem::path& folder, const ProgramOptions& options = {},
                        int screenCapacity = 0);
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;
  ~PipedProgram();

  void type(std::string_view bytes);
  // Reads the screen until it holds bytes; false at the end of the output or of the time.
  [[nodiscard]] bool waitFor(std::string_view bytes,
                             std::chrono::milliseconds timeout = std::chrono::seconds(60));
  void sendSignal(int signalNumber) const;
  // The exit status once the program ends, its screen left unread; -1 when it has not
  // ended within limit (it is killed then).
  [[nodiscard]] int exitStatusWithin(std::chrono::milliseconds limit);
  // Reads the rest of the screen, then the exit status.
  [[nodiscard]] int finish();

  [[nodiscard]] pid_t pid() const { return child_; }
  [[nodiscard]] const std::string& screen() const { return screen_; }

 private:
  // Reads what the screen pipe has within the deadline; false at its end or the deadline's.
  [[nodiscard]] bool readMore(std::chrono::steady_clock::time_point deadline);

  pid_t child_ = -1;
  int status_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string screen_;  // the bytes as written
};

// The program on a pseudo-terminal: type keys, read the screen, send signals.
class TerminalSession {
 public:
  explicit TerminalSession(const std::filesystem::path& folder,
                           const ProgramOptions& options = {});
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;
  ~TerminalSession();

  void type(std::string_view keys);
  // Reads output until it contains text; false when the time runs out or the program ends.
  [[nodiscard]] bool waitFor(std::string_view text,
                             std::chrono::milliseconds timeout = std::chrono::seconds(20));
  void sendSignal(int signalNumber);
  // Waits for the program's end and returns its exit status (-1 on a time-out).
  [[nodiscard]] int waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // Whether the terminal is in its ordinary line mode with echo (as it was at the start).
  [[nodiscard]] bool terminalModeIsOrdinary() const;

  [[nodiscard]] const std::string& screen() const { return screen_; }

 private:
  void readAvailable(std::chrono::milliseconds timeout);

  int master_ = -1;
  pid_t child_ = -1;
  std::string screen_;
};

}  // namespace kuwake::testing
