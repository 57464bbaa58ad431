// An open file of the operating system, owned and closed on destruction, and the name tests
// that go with it. Names are the program's CP932 names; each system's implementation turns
// them into its own form. Opening raises Failure with the name; reads, writes and closes
// return an error code (0 for none), so that what runs while a failure travels never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kuwake::services {

class SystemFile {
 public:
  // An existing file for reading from its start; others may go on reading and writing it.
  [[nodiscard]] static SystemFile openToRead(std::string_view name);
  // A new empty file for writing; an existing name, a link included, fails (64) and is
  // never followed. Others may only read it.
  [[nodiscard]] static SystemFile createNew(std::string_view name);

  SystemFile(SystemFile&& other) noexcept;
  SystemFile& operator=(SystemFile&& other) noexcept;
  ~SystemFile();

  // Reads up to size bytes into bytes; got is 0 at the end of the file.
  [[nodiscard]] int read(char* bytes, std::size_t size, std::size_t& got) noexcept;
  // Writes up to size bytes; wrote says how many reached the file, also on a failure.
  [[nodiscard]] int write(const char* bytes, std::size_t size, std::size_t& wrote) noexcept;
  // Closes; closing a closed file does nothing.
  [[nodiscard]] int close() noexcept;
  [[nodiscard]] bool isOpen() const { return handle_ != kClosed; }

 private:
  // A descriptor or a handle, as the system gives it.
  using Handle = std::intptr_t;
  static constexpr Handle kClosed = -1;
  explicit SystemFile(Handle handle) : handle_(handle) {}

  Handle handle_ = kClosed;
};

// Removes whatever file stands at name; a missing name is fine, a link is removed itself.
void removeFileName(std::string_view name);
// True only for an existing plain file; false for a folder, a device, a missing name or
// one the system cannot express.
[[nodiscard]] bool isPlainFile(std::string_view name);

}  // namespace kuwake::services
