/*
 * Keeps one process-wide list of open inputs, added to on opening, trimmed on closing and searched
 * by identity.
 */
#include "services/files/open_inputs.h"

#include <algorithm>
#include <vector>

namespace kuwake::services {
namespace {

struct OpenInput {
  std::intptr_t handle;
  FileIdentity identity;
};
// One entry per handle: a file opened twice stays listed until both handles are closed.
std::vector<OpenInput> openInputs;

}  // namespace

void noteInputOpened(std::intptr_t handle, FileIdentity identity) {
  openInputs.push_back({handle, identity});
}

void noteInputClosed(std::intptr_t handle) noexcept {
  std::erase_if(openInputs, [handle](const OpenInput& input) { return input.handle == handle; });
}

bool isOpenInput(FileIdentity identity) {
  return std::any_of(openInputs.begin(), openInputs.end(),
                     [&](const OpenInput& input) { return input.identity == identity; });
}

}  // namespace kuwake::services
