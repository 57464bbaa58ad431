#include <malloc.h>

#include "services/process/freed_memory.h"

namespace kuwake::services {

void keepFreedMemoryForReuse() noexcept {
  // Each source's buffers (256 KiB to read, 128 KiB for each output) are freed as it ends
  // and made again for the next one. By its own rules glibc hands the freed top of its heap
  // back to the system each time, and the next source faults every page of the buffers in
  // again: tens of microseconds a source. Blocks of up to 1 MiB come from the heap instead,
  // and up to 4 MiB freed stays in it: never more than the program had in use before.
  (void)mallopt(M_MMAP_THRESHOLD, 1 << 20);
  (void)mallopt(M_TRIM_THRESHOLD, 4 << 20);
}

}  // namespace kuwake::services
