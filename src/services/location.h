// Location numbers: each step of the program that can fail or be interrupted has one fixed
// number, shown in every stop and error report ("KUWAKE [430行]") so that an operator's
// report says where the program was. The table below is the only place they are defined.
#pragma once

namespace kuwake::services {

enum class Location : unsigned {
  kStartUp = 100,            // built-in tables
  kLoadConversionTable = 110,
  kModePrompt = 200,
  kModeCheck = 210,
  kCreateReport = 220,
  kSourceNamePrompt = 300,
  kListNamePrompt = 310,
  kListReading = 320,
  kOpenSource = 400,
  kPrepareConvertedFile = 410,
  kPrepareRejectFile = 420,
  kRecordLoop = 430,
  kCloseRunFiles = 440,
  kReportBlock = 450,
  kCloseReport = 500,
  kClosingLines = 510,
};

// The step the program is in now, which a Failure takes when it is made. One thread only.
[[nodiscard]] Location currentLocation();

// Holds the program in a step (or a task's steps in turn) for its lifetime, and on a normal
// end puts back the step it interrupted. While an exception travels it keeps its step: a
// lack of memory or an exception of the standard library becomes a Failure only where it
// is caught, after the unwinding, and that Failure must still name the step it arose in.
class LocationStep {
 public:
  explicit LocationStep(Location step);
  ~LocationStep();
  // The next step of the same task, in place of this one's.
  void moveTo(Location step);
  LocationStep(const LocationStep&) = delete;
  LocationStep& operator=(const LocationStep&) = delete;

 private:
  Location previous_;
  int exceptionsAtStart_;
};

}  // namespace kuwake::services
