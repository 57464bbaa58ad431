// What becomes of the memory the program frees: kept for the next source of a list rather
// than handed back to the system as each source ends.
#pragma once

namespace kuwake::services {

// Before the first source opens; a setting the system lacks leaves it as it was.
void keepFreedMemoryForReuse() noexcept;

}  // namespace kuwake::services
