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

// The step the program is in now; failures and interrupts report it. One thread only.
void enterLocation(Location location);
[[nodiscard]] Location currentLocation();

}  // namespace kuwake::services
