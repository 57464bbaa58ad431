// The files this process has open for reading, by their identity on the system: no output
// may replace one (Windows refuses to delete a file that is open; the POSIX side refuses
// the same, so that a list named like an output of one of its entries stays whole).
// Used by the two systems' file implementations only.
#pragma once

#include <cstdint>

namespace kuwake::services {

// Which file a name or a handle stands for: a device and a file number on it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  bool operator==(const FileIdentity&) const = default;
};

void noteInputOpened(std::intptr_t handle, FileIdentity identity);
// Forgets handle when it was noted; any other handle is no error.
void noteInputClosed(std::intptr_t handle) noexcept;
[[nodiscard]] bool isOpenInput(FileIdentity identity);

}  // namespace kuwake::services
