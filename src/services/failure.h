// Failure: the one error value of the program. It carries how the program must end, the
// error code of a fatal error, the file concerned and the location where it arose (taken
// when it is made), up to the single place in app/ that shows the report, which reads the
// location from here alone. Nothing else catches it.
#pragma once

#include <string>
#include <string_view>

#include "services/location.h"

namespace kuwake::services {

enum class Ending {
  kFatalError,     // fatal error report with a code, exit status 2
  kInterrupted,    // Ctrl+C: stop text, key, exit status 130
  kConsoleClosed,  // SIGHUP or end of input at a prompt: no message, exit status 129
  kQuit,           // SIGQUIT: no message, exit status 131
  kTerminated,     // SIGTERM: no message, exit status 143
  kInternalFault,  // a fault no error code covers: the internal-fault text, key, exit status 2
};

// Error codes the program raises itself (operating-system failures map in os_error.h).
namespace error {
inline constexpr int kInvalidArgument = 5;
inline constexpr int kOutOfRange = 6;
inline constexpr int kNoMemory = 7;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kUnreadableText = 13;  // UTF-16, or a character CP932 lacks
inline constexpr int kTextTooLong = 15;
inline constexpr int kOtherSystemError = 27;
inline constexpr int kReadPastEnd = 54;
inline constexpr int kBadFileName = 55;
inline constexpr int kNotFound = 63;
inline constexpr int kAlreadyExists = 64;
inline constexpr int kTooManyFiles = 66;
inline constexpr int kDiskFull = 67;
inline constexpr int kAccessDenied = 75;
// Codes only Windows' error numbers lead to.
inline constexpr int kNotSupported = 28;
inline constexpr int kDriveLocked = 59;
inline constexpr int kDeviceUnusable = 60;
inline constexpr int kNameTooLong = 61;
inline constexpr int kDiskFormat = 71;
inline constexpr int kDriveUnavailable = 72;
inline constexpr int kWriteProtected = 73;
}  // namespace error

class Failure {
 public:
  // A fatal error with its code, and the file it concerns (empty when none).
  static Failure fatal(int code, std::string_view fileName = {});
  // An end by signal or by the console's closing.
  static Failure ended(Ending ending);
  // A fault of the program itself: a broken contract, a set-up the system refused.
  static Failure internalFault();

  [[nodiscard]] Ending ending() const { return ending_; }
  [[nodiscard]] int code() const { return code_; }
  [[nodiscard]] const std::string& fileName() const { return fileName_; }
  [[nodiscard]] Location location() const { return location_; }

 private:
  Failure(Ending ending, int code, std::string_view fileName);

  Ending ending_;
  int code_;
  std::string fileName_;
  Location location_;
};

}  // namespace kuwake::services
