// The stop message, the fatal error report and the internal-fault text, each shown on the
// console with the module name and the location number, then a key wait (none for a run
// from a script). The caller ends the program afterwards.
#pragma once

#include <functional>
#include <string_view>

#include "services/console/console.h"
#include "services/failure.h"
#include "services/location.h"

namespace kuwake::services {

// The plain-Japanese explanation of an error code; empty for a code it does not know.
[[nodiscard]] std::string_view errorMessageText(int code);

// Whether a report ends with the key prompt and a key wait, or with its text alone.
enum class KeyWait { kWait, kNone };

// "中断しました KUWAKE[n行] " and the key prompt; waits for a key.
void stopMessage(Console& console, Location location, KeyWait keyWait = KeyWait::kWait);
// What a report adds after its explanation, printed on the report's console; an empty one
// adds nothing.
using ReportNote = std::function<void(Console&)>;

// "KUWAKE [n行]:エラー[code]", the explanation with the file's name, the note when there is
// one, the key prompt; waits.
void fatalErrorReport(Console& console, const Failure& failure, const ReportNote& note = {},
                      KeyWait keyWait = KeyWait::kWait);
// For a fault that no error code covers.
void internalFaultReport(Console& console, Location location, KeyWait keyWait = KeyWait::kWait);

}  // namespace kuwake::services
