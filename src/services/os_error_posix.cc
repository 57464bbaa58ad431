/*
 * Turns errno values into the program's error codes through one switch, which the text-conversion
 * variant also uses for every value but EINVAL.
 */
#include "services/os_error.h"

#include <cerrno>

#include "services/failure.h"

namespace kuwake::services {

int errorCodeFor(int systemError) {
  switch (systemError) {
    case ENOENT:
    case ENOTDIR:
      return error::kNotFound;
    case EEXIST:
      return error::kAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EBUSY:
    case ETXTBSY:
    case EISDIR:
      return error::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return error::kTooManyFiles;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return error::kDiskFull;
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP:
    case EILSEQ:
      return error::kBadFileName;
    case ENOMEM:
      return error::kNoMemory;
    // A number not listed above, 0 included, ends here.
    default:
      return error::kOtherSystemError;
  }
}

int conversionErrorCodeFor(int systemError) {
  // EINVAL must be caught before the shared table, which would give kBadFileName for it; ENOMEM,
  // for one, still passes through and gives kNoMemory.
  return systemError == EINVAL ? error::kOtherSystemError : errorCodeFor(systemError);
}

}  // namespace kuwake::services
