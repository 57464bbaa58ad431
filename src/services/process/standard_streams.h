// The standard descriptors 0 to 2 (standard handles on Windows). A program started with one
// of them closed would hand that number to the first file it opens, and its console text
// would land in that file; on Windows a missing handle is given the null device too.
#pragma once

namespace kuwake::services {

// Opens every closed one of them on the null device.
void openClosedStandardStreams();

}  // namespace kuwake::services
