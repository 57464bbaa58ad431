// kuwake_timed_run: runs one command with its standard input and output taken from files,
// and prints its wall time in seconds and its peak resident memory in KiB, as a shell's
// `cmd <in >out` with the operating system's accounting of that one process.
//   kuwake_timed_run INPUT_FILE OUTPUT_FILE PROGRAM [ARG ...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace {

double secondsNow() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: kuwake_timed_run INPUT_FILE OUTPUT_FILE PROGRAM [ARG ...]\n");
    return 2;
  }
  const double start = secondsNow();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("kuwake_timed_run: fork");
    return 1;
  }
  if (child == 0) {
    const int in = open(argv[1], O_RDONLY | O_CLOEXEC);
    const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0) {
      std::perror("kuwake_timed_run: redirect");
      _exit(127);
    }
    execvp(argv[3], argv + 3);
    std::perror("kuwake_timed_run: exec");
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("kuwake_timed_run: wait");
    return 1;
  }
  const double wall = secondsNow() - start;
  std::printf("%.6f %ld\n", wall, usage.ru_maxrss);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
