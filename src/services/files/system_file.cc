#include "services/files/system_file.h"

#include <utility>

namespace kuwake::services {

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
