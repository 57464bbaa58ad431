#include "services/os_error.h"

#include "services/failure.h"

namespace kuwake::services {

// systemError is GetLastError's number; the names are those of winerror.h.
int errorCodeFor(int systemError) {
  switch (systemError) {
    case 1:    // ERROR_INVALID_FUNCTION
    case 87:   // ERROR_INVALID_PARAMETER
      return error::kInvalidArgument;
    case 2:    // ERROR_FILE_NOT_FOUND
    case 3:    // ERROR_PATH_NOT_FOUND
    case 110:  // ERROR_OPEN_FAILED
      return error::kNotFound;
    case 4:    // ERROR_TOO_MANY_OPEN_FILES
    case 113:  // ERROR_NO_MORE_SEARCH_HANDLES
      return error::kTooManyFiles;
    case 5:    // ERROR_ACCESS_DENIED
    case 12:   // ERROR_INVALID_ACCESS
    case 32:   // ERROR_SHARING_VIOLATION
    case 33:   // ERROR_LOCK_VIOLATION
      return error::kAccessDenied;
    case 8:    // ERROR_NOT_ENOUGH_MEMORY
    case 14:   // ERROR_OUTOFMEMORY
      return error::kNoMemory;
    case 11:   // ERROR_BAD_FORMAT
    case 26:   // ERROR_NOT_DOS_DISK
    case 27:   // ERROR_SECTOR_NOT_FOUND
      return error::kDiskFormat;
    case 15:   // ERROR_INVALID_DRIVE
    case 16:   // ERROR_CURRENT_DIRECTORY
    case 17:   // ERROR_NOT_SAME_DEVICE
    case 21:   // ERROR_NOT_READY
      return error::kDriveUnavailable;
    case 18:   // ERROR_NO_MORE_FILES
    case 29:   // ERROR_WRITE_FAULT
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
      return error::kDiskFull;
    case 19:   // ERROR_WRITE_PROTECT
      return error::kWriteProtected;
    case 20:   // ERROR_BAD_UNIT
    case 28:   // ERROR_OUT_OF_PAPER
    case 34:   // ERROR_WRONG_DISK
      return error::kDeviceUnusable;
    case 30:   // ERROR_READ_FAULT
      return error::kReadPastEnd;
    case 50:   // ERROR_NOT_SUPPORTED
      return error::kNotSupported;
    case 65:   // ERROR_NETWORK_ACCESS_DENIED
    case 123:  // ERROR_INVALID_NAME
    case 267:  // ERROR_DIRECTORY
    case 1155: // ERROR_NO_ASSOCIATION
      return error::kBadFileName;
    case 80:   // ERROR_FILE_EXISTS
    case 183:  // ERROR_ALREADY_EXISTS
      return error::kAlreadyExists;
    case 108:  // ERROR_DRIVE_LOCKED
      return error::kDriveLocked;
    case 111:  // ERROR_BUFFER_OVERFLOW
      return error::kNameTooLong;
    default:
      return error::kOtherSystemError;
  }
}

}  // namespace kuwake::services
