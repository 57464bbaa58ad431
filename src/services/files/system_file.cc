#include "services/files/system_file.h"

#include <utility>

#include "services/failure.h"

namespace kuwake::services {

SystemFile SystemFile::createNew(std::string_view name) {
  std::optional<SystemFile> file = createNewIfFree(name);
  if (!file) throw Failure::fatal(error::kAlreadyExists, name);
  return std::move(*file);
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : handle_(std::exchange(other.handle_, kClosed)) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
  if (this != &other) {
    (void)close();
    handle_ = std::exchange(other.handle_, kClosed);
  }
  return *this;
}

SystemFile::~SystemFile() { (void)close(); }

}  // namespace kuwake::services
