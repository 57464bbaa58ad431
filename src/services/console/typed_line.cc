#include "services/console/typed_line.h"

namespace kuwake::services::console_io {

std::optional<std::string> gatherLine(std::size_t maxBytes,
                                      const std::function<bool(char&)>& nextByte) {
  const std::size_t kept = rawUnitsKept(maxBytes);
  char byte = 0;
  if (!nextByte(byte)) return std::nullopt;
  std::string raw;
  do {
    if (byte == '\n') break;
    if (raw.size() < kept) raw.push_back(byte);
  } while (nextByte(byte));
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  return raw;
}

}  // namespace kuwake::services::console_io
