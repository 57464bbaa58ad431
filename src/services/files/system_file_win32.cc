#include "services/files/system_file.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "services/failure.h"
#include "services/files/open_inputs.h"
#include "services/files/spellings.h"
#include "services/os_error.h"
#include "services/process/wide_text.h"

namespace kuwake::services {
namespace {

HANDLE handleOf(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

[[noreturn]] void failWithLastError(std::string_view name) {
  throw Failure::fatal(errorCodeFor(static_cast<int>(GetLastError())), name);
}

// The name for the W functions, or nothing when it is not CP932. One whose full path passes
// MAX_PATH goes in the long form (\\?\), so that a name the program accepts is never cut
// short by the system's old limit.
std::optional<std::wstring> systemNameFor(const FileName& name) {
  std::optional<std::wstring> wide = wideFromName(name);
  if (!wide || wide->empty()) return std::nullopt;
  const DWORD needed = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (needed < MAX_PATH) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  if (full.starts_with(L"\\\\?\\")) return full;
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::wstring systemNameOf(const FileName& name) {
  std::optional<std::wstring> systemName = systemNameFor(name);
  if (!systemName) throw Failure::fatal(error::kBadFileName, name.bytes());
  return std::move(*systemName);
}

// Only a file on a disk is a file here: a device name (CON, NUL, COM1 ...) is a bad name.
std::intptr_t diskFileOrFail(HANDLE handle, std::string_view name) {
  if (handle == INVALID_HANDLE_VALUE) failWithLastError(name);
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    throw Failure::fatal(error::kBadFileName, name);
  }
  return reinterpret_cast<std::intptr_t>(handle);
}

// The volume and file number of an open handle.
std::optional<FileIdentity> identityOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle, &information)) return std::nullopt;
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) |
                          information.nFileIndexLow};
}

// The identity of the file a name stands for itself (a link is not followed).
std::optional<FileIdentity> identityOfName(const std::wstring& systemName) {
  const HANDLE handle = CreateFileW(
      systemName.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identityOf(handle);
  CloseHandle(handle);
  return identity;
}

// Whether a failure of a name says that nothing stands there.
bool isMissing(DWORD failure) {
  return failure == ERROR_FILE_NOT_FOUND || failure == ERROR_PATH_NOT_FOUND;
}

// What a name in the system's UTF-16 stands for.
FileLookup lookUpWideName(const std::wstring& systemName) {
  const DWORD attributes = GetFileAttributesW(systemName.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD failure = GetLastError();
    if (isMissing(failure)) return {FileKind::kMissing, 0, {}};
    return {FileKind::kRefused, errorCodeFor(static_cast<int>(failure)), {}};
  }
  const bool plain = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
  return {plain ? FileKind::kPlainFile : FileKind::kOther, 0, {}};
}

HANDLE openWideToRead(const std::wstring& systemName) {
  return CreateFileW(systemName.c_str(), GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

// A name as the system spells it (installed_file.h): its UTF-16 code units, as bytes.
std::wstring wideOfSpelling(std::string_view spelling) {
  std::wstring wide(spelling.size() / sizeof(wchar_t), L'\0');
  std::memcpy(wide.data(), spelling.data(), wide.size() * sizeof(wchar_t));
  return wide;
}

// The most one ReadFile or WriteFile call is given.
constexpr std::size_t kMaxTransfer = 1U << 30;

}  // namespace

SystemFile SystemFile::openedInput(Handle handle, std::string_view reportName) {
  SystemFile file(diskFileOrFail(handleOf(handle), reportName));
  if (const std::optional<FileIdentity> identity = identityOf(handleOf(handle))) {
    noteInputOpened(file.handle_, *identity);
  }
  return file;
}

SystemFile SystemFile::openToRead(const FileName& name) {
  const std::wstring systemName = systemNameOf(name);
  HANDLE handle = openWideToRead(systemName);
  if (DWORD failure = GetLastError(); handle == INVALID_HANDLE_VALUE && isMissing(failure)) {
    // A name with ～ may name a file written with the other form of it.
    for (const auto& [spelling, other] : otherSystemNames(name, systemName, systemNameFor)) {
      handle = openWideToRead(other);
      failure = GetLastError();
      if (handle != INVALID_HANDLE_VALUE || !isMissing(failure)) break;
    }
    SetLastError(failure);
  }
  return openedInput(reinterpret_cast<Handle>(handle), name.bytes());
}

SystemFile SystemFile::openSpelledToRead(std::string_view spelling, std::string_view reportName) {
  return openedInput(reinterpret_cast<Handle>(openWideToRead(wideOfSpelling(spelling))),
                     reportName);
}

std::optional<SystemFile> SystemFile::createNewIfFree(const FileName& name, std::uint32_t,
                                                      NameCheck) {
  // CREATE_NEW fails on any existing name; with FILE_FLAG_OPEN_REPARSE_POINT a link at the
  // name is the name itself, never what it points to. Sharing only reading, it is in use
  // (ERROR_SHARING_VIOLATION, 75) for another run that would remove it.
  const HANDLE handle =
      CreateFileW(systemNameOf(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE &&
      (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS)) {
    return std::nullopt;
  }
  return SystemFile(diskFileOrFail(handle, name.bytes()));
}

int SystemFile::read(char* bytes, std::size_t size, std::size_t& got) {
  DWORD n = 0;
  got = 0;
  if (!ReadFile(handleOf(handle_), bytes, static_cast<DWORD>(std::min(size, kMaxTransfer)), &n,
                nullptr)) {
    const DWORD failure = GetLastError();
    return failure == ERROR_HANDLE_EOF ? 0 : errorCodeFor(static_cast<int>(failure));
  }
  got = n;
  return 0;
}

int SystemFile::write(const char* bytes, std::size_t size, std::size_t& wrote) noexcept {
  wrote = 0;
  while (wrote < size) {
    DWORD n = 0;
    if (!WriteFile(handleOf(handle_), bytes + wrote,
                   static_cast<DWORD>(std::min(size - wrote, kMaxTransfer)), &n, nullptr)) {
      return errorCodeFor(static_cast<int>(GetLastError()));
    }
    wrote += n;
  }
  return 0;
}

int SystemFile::readAt(std::uint64_t offset, char* bytes, std::size_t size, std::size_t& got) {
  const HANDLE handle = handleOf(handle_);
  // A read at an offset moves the file pointer of a synchronous handle: it is put back.
  LARGE_INTEGER here{};
  if (!SetFilePointerEx(handle, LARGE_INTEGER{}, &here, FILE_CURRENT)) {
    return errorCodeFor(static_cast<int>(GetLastError()));
  }
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD n = 0;
  got = 0;
  const bool done =
      ReadFile(handle, bytes, static_cast<DWORD>(std::min(size, kMaxTransfer)), &n, &at) != 0;
  const DWORD failure = done ? ERROR_SUCCESS : GetLastError();
  if (!SetFilePointerEx(handle, here, nullptr, FILE_BEGIN)) {
    return errorCodeFor(static_cast<int>(GetLastError()));
  }
  if (!done) return failure == ERROR_HANDLE_EOF ? 0 : errorCodeFor(static_cast<int>(failure));
  got = n;
  return 0;
}

int SystemFile::size(std::uint64_t& bytes) const {
  LARGE_INTEGER length{};
  if (!GetFileSizeEx(handleOf(handle_), &length)) {
    return errorCodeFor(static_cast<int>(GetLastError()));
  }
  bytes = static_cast<std::uint64_t>(length.QuadPart);
  return 0;
}

void SystemFile::cutBack(std::size_t length, std::string_view closing) noexcept {
  const HANDLE handle = handleOf(handle_);
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(length);
  DWORD wrote = 0;
  if (SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle) &&
      !closing.empty()) {
    (void)WriteFile(handle, closing.data(), static_cast<DWORD>(closing.size()), &wrote, nullptr);
  }
}

int SystemFile::close() noexcept {
  if (handle_ == kClosed) return 0;
  noteInputClosed(handle_);
  const HANDLE handle = handleOf(std::exchange(handle_, kClosed));
  return CloseHandle(handle) ? 0 : errorCodeFor(static_cast<int>(GetLastError()));
}

void removeFileName(const FileName& name) {
  const std::wstring systemName = systemNameOf(name);
  // The files this process reads are opened for others to delete, so Windows would let
  // one go: the check is the program's own.
  if (const std::optional<FileIdentity> identity = identityOfName(systemName);
      identity && isOpenInput(*identity)) {
    throw Failure::fatal(error::kAccessDenied, name.bytes());
  }
  // DeleteFileW removes a link itself; a read-only file, or one another program has open
  // without letting it go, stays and is error 75.
  if (DeleteFileW(systemName.c_str())) return;
  const DWORD failure = GetLastError();
  if (!isMissing(failure)) {
    throw Failure::fatal(errorCodeFor(static_cast<int>(failure)), name.bytes());
  }
}

FileLookup lookUpName(const FileName& name) {
  return lookUpSpellings(name, systemNameFor, lookUpWideName);
}

FileLookup lookUpSpelledName(std::string_view spelling) {
  return lookUpWideName(wideOfSpelling(spelling));
}

}  // namespace kuwake::services
