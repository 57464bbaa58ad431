#include "services/process/standard_streams.h"

#include <windows.h>

#include <initializer_list>

namespace kuwake::services {

void openClosedStandardStreams() {
  // A program started without a console or with a handle closed has none to give: reads
  // then end at once and writes go nowhere, as with the null device on Linux.
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    const HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) continue;
    const HANDLE null = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                    nullptr);
    if (null != INVALID_HANDLE_VALUE) SetStdHandle(which, null);
  }
}

}  // namespace kuwake::services
