#include "services/process/freed_memory.h"

namespace kuwake::services {

// The Windows heap takes no such setting from the program.
void keepFreedMemoryForReuse() noexcept {}

}  // namespace kuwake::services
