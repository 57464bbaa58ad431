/*
 * Converts the argv entries in order, from index 1 on; a Failure from one conversion abandons the
 * whole list.
 */
#include "services/process/command_arguments.h"

#include "services/process/locale_codec.h"

namespace kuwake::services {

std::vector<TypedText> commandArguments(int argc, char* argv[]) {
  std::vector<TypedText> arguments;
  for (int k = 1; k < argc; ++k) arguments.push_back(fromTerminalText(argv[k]));
  return arguments;
}

}  // namespace kuwake::services
