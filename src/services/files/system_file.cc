/*
 * Holds what SystemFile does alike on both systems: creation that throws on a taken name, and
 * moves that leave one owner per handle.
 */
#include "services/files/system_file.h"

#include <utility>

#include "services/failure.h"

namespace kuwake::services {

SystemFile SystemFile::createNew(const FileName& name, std::uint32_t permissions,
                                 NameCheck nameCheck) {
  std::optional<SystemFile> file = createNewIfFree(name, permissions, nameCheck);
  if (!file) throw Failure::fatal(error::kAlreadyExists, name.bytes());
  return std::move(*file);
}

// The source is left kClosed, so its destructor closes nothing.
SystemFile::SystemFile(SystemFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)),
      permissions_(other.permissions_),
      openedSize_(other.openedSize_) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
  // Without this test a self-move would close the file it should keep.
  if (this != &other) {
    (void)close();
    handle_ = std::exchange(other.handle_, kClosed);
    permissions_ = other.permissions_;
    openedSize_ = other.openedSize_;
  }
  return *this;
}

// The error code is dropped here; a caller that needs it calls close first.
SystemFile::~SystemFile() { (void)close(); }

}  // namespace kuwake::services
