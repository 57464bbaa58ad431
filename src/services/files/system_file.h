// An open file of the operating system, owned and closed on destruction, and the name tests
// that go with it. Names are the program's file names (file_name.h); each system's
// implementation spells them in its own form. Opening raises Failure with the name; reads,
// writes and closes return an error code (0 for none), so that what runs while a failure
// travels never throws. A call a signal interrupts is made again, unless the signal ends
// the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "services/text/file_name.h"

namespace kuwake::services {

// The permission bits of a new file that copies no other (POSIX mode bits, less the umask).
inline constexpr std::uint32_t kNewFilePermissions = 0666;

// Whether a new file's name is looked at again once the file holds its writers' lock. On
// POSIX the lock comes after the creation, and another run may have removed the name in
// between (kAfterLock; Windows shares nothing from the creation on, and looks at neither).
// kCovered: the caller holds the lock of a file that every run must hold before it may
// come to this name, so that none can have removed it.
enum class NameCheck { kAfterLock, kCovered };

class SystemFile {
 public:
  // An existing file for reading from its start; others may go on reading and writing it.
  // While it is open, no output replaces it (removeFileName). A name that is missing is
  // tried in its other spellings (otherSpellings) before it fails.
  [[nodiscard]] static SystemFile openToRead(const FileName& name);
  // As openToRead, for a name as the system spells it (a file the program finds by itself,
  // see installed_file.h) rather than a CP932 name; reportName names it in a failure.
  [[nodiscard]] static SystemFile openSpelledToRead(std::string_view spelling,
                                                    std::string_view reportName);
  // A new empty file for writing, with no permission bit beyond permissions (POSIX mode
  // bits; the umask takes more away; Windows keeps its folder's); an existing name, a link
  // included, fails (64) and is never followed. Others may only read it, and another run
  // of the program that would replace it finds it in use (75) while it is open.
  [[nodiscard]] static SystemFile createNew(const FileName& name,
                                            std::uint32_t permissions = kNewFilePermissions,
                                            NameCheck nameCheck = NameCheck::kAfterLock);
  // As createNew, but nothing when something stands at the name already, so that the
  // caller can take another name; other failures raise as createNew's do.
  [[nodiscard]] static std::optional<SystemFile> createNewIfFree(
      const FileName& name, std::uint32_t permissions = kNewFilePermissions,
      NameCheck nameCheck = NameCheck::kAfterLock);

  SystemFile(SystemFile&& other) noexcept;
  SystemFile& operator=(SystemFile&& other) noexcept;
  ~SystemFile();

  // Reads up to size bytes into bytes; got is 0 at the end of the file. A signal that ends
  // the program while the read waits (a FIFO may wait for ever) raises its Failure.
  [[nodiscard]] int read(char* bytes, std::size_t size, std::size_t& got);
  // Reads as read does, from offset, and leaves where read goes on as it was.
  [[nodiscard]] int readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got);
  // The file's length in bytes.
  [[nodiscard]] int size(std::uint64_t& bytes) const;
  // An input's permission bits as createNew takes them, as they were when it was opened
  // (kNewFilePermissions on Windows, and for a file opened for writing).
  [[nodiscard]] std::uint32_t permissions() const { return permissions_; }
  // Whether offset is where a plain file opened for reading ended when it was opened
  // (POSIX): a read that stops short there has met the end, and needs no read after it to
  // say so. Never on Windows, where a read of nothing says it.
  [[nodiscard]] bool endedAt(std::uint64_t offset) const { return offset == openedSize_; }
  // Writes up to size bytes; wrote says how many reached the file, also on a failure.
  [[nodiscard]] int write(const char* bytes, std::size_t size, std::size_t& wrote) noexcept;
  // Cuts the file back to its first length bytes and writes closing after them: the end of
  // a file whose last write failed. Nothing is reported.
  void cutBack(std::size_t length, std::string_view closing) noexcept;
  // Closes; closing a closed file does nothing.
  [[nodiscard]] int close() noexcept;
  [[nodiscard]] bool isOpen() const { return handle_ != kClosed; }

 private:
  // A descriptor or a handle, as the system gives it.
  using Handle = std::intptr_t;
  static constexpr Handle kClosed = -1;
  explicit SystemFile(Handle handle) : handle_(handle) {}
  // The file just opened for reading at handle, noted as an open input (removeFileName).
  [[nodiscard]] static SystemFile openedInput(Handle handle, std::string_view reportName);

  static constexpr std::uint64_t kNoSize = ~std::uint64_t{0};

  Handle handle_ = kClosed;
  std::uint32_t permissions_ = kNewFilePermissions;
  std::uint64_t openedSize_ = kNoSize;
};

// Removes whatever stands at name so that a new file can be made there: a missing name is
// fine, a link is removed itself. A plain file that may not be written, that this process
// has open for reading, or that another run of the program is writing, is error 75 and
// stays as it is.
void removeFileName(const FileName& name);

// What a name stands for on this system. kRefused: the look-up itself failed (a folder
// without search permission, a link loop); errorCode says why.
enum class FileKind { kMissing, kPlainFile, kOther, kRefused };
struct FileLookup {
  FileKind kind = FileKind::kMissing;
  int errorCode = 0;
  FileName name;  // the spelling of the name that found it (as given when missing)
};
// A name the system cannot express is missing; a device is kOther. A name that is missing
// is tried in its other spellings.
[[nodiscard]] FileLookup lookUpName(const FileName& name);
// As lookUpName, for a name as the system spells it.
[[nodiscard]] FileLookup lookUpSpelledName(std::string_view spelling);

}  // namespace kuwake::services
