/*
 * Runs the table maker in a child process whose two output streams go to files in the given
 * folder, waits for it to end, then returns its exit status and the contents of both files. Files
 * take output of any length without a reader, where a full pipe would block the child.
 */
#include "tools/table_maker_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace kuwake::testing {

TableMakerResult runTableMaker(const TempFolder& folder, const std::vector<std::string>& arguments,
                               std::optional<long> fileSizeLimit) {
  const std::filesystem::path outputPath = folder / "maker.stdout";
  const std::filesystem::path errorPath = folder / "maker.stderr";
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(KUWAKE_TABLE_MAKER));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit ends the child without flushing stdio buffers copied from the parent, which would
    // otherwise be written twice.
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) _exit(126);
    if (fileSizeLimit) {
      // An ignored SIGXFSZ stays ignored across exec, so the write fails with EFBIG.
      ::signal(SIGXFSZ, SIG_IGN);
      // The limit is in bytes and holds for each file the child writes, the captured streams
      // included.
      const rlimit limit{static_cast<rlim_t>(*fileSizeLimit), static_cast<rlim_t>(*fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ::execv(KUWAKE_TABLE_MAKER, argv.data());
    _exit(127);
  }
  int waitStatus = 0;
  ::waitpid(child, &waitStatus, 0);
  TableMakerResult result;
  // A child ended by signal 9 gives 137, as a shell would report it.
  result.exitStatus = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  result.output = readBytes(outputPath);
  result.errors = readBytes(errorPath);
  return result;
}

}  // namespace kuwake::testing
