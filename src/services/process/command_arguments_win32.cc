/*
 * Builds the arguments from the process's own UTF-16 command line, so main's argc and argv go
 * unused.
 */
#include "services/process/command_arguments.h"

#include <windows.h>
#include <shellapi.h>

#include "services/process/wide_text.h"

namespace kuwake::services {

std::vector<TypedText> commandArguments(int, char*[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<TypedText> arguments;
  if (wide == nullptr) return arguments;
  for (int k = 1; k < count; ++k) arguments.push_back(cp932FromTyped(wide[k]));
  // The array and its strings are one block, so this single call, after the last conversion,
  // releases both.
  LocalFree(wide);
  return arguments;
}

}  // namespace kuwake::services
