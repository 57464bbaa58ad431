// RunCounters: the running totals of an execution, never reset between runs, so every
// report block shows the counts since the program started. Exact 64-bit counts.
#pragma once

#include <cstdint>

namespace kuwake::run {

struct RunCounters {
  std::uint64_t total = 0;         // every record read
  std::uint64_t notConverted = 0;  // names the city, no occurrence converted
  std::uint64_t converted = 0;     // at least one occurrence converted
};

}  // namespace kuwake::run
