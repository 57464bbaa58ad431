// The standard descriptors 0 to 2. A program started with one of them closed would hand
// that number to the first file it opens, and its console text would land in that file.
#pragma once

namespace kuwake::services {

// Opens every closed one of descriptors 0 to 2 on the null device.
void openClosedStandardStreams();

}  // namespace kuwake::services
