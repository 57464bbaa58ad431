// kuwake_io_floor: the input and output a conversion cannot avoid, and nothing else. Reads
// SOURCE in 256 KiB blocks, as KUWAKE's reader does, and writes CONVERTED_BYTES into
// CONVERTED and REJECTED_BYTES into REJECTED, each kept level with the reading, as
// KUWAKE's two output files grow while it reads. Both outputs must not exist yet. Further
// groups of five do the same for further sources, one after another, as a list of sources
// is converted.
//   kuwake_io_floor SOURCE CONVERTED_BYTES REJECTED_BYTES CONVERTED REJECTED [...]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

[[noreturn]] void fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

// An output that is kept at its share of its total while the source is read.
struct Output {
  int fd;
  std::uint64_t total;
  std::uint64_t written = 0;

  // Writes up to total * done / whole bytes, taken from block over and over.
  void catchUp(const std::vector<char>& block, std::uint64_t done, std::uint64_t whole) {
    const std::uint64_t target = whole == 0 ? total : total * done / whole;
    while (written < target) {
      const std::size_t count =
          static_cast<std::size_t>(std::min<std::uint64_t>(target - written, block.size()));
      const ssize_t wrote = ::write(fd, block.data(), count);
      if (wrote < 0) fail("kuwake_io_floor: write");
      written += static_cast<std::uint64_t>(wrote);
    }
  }
};

int openOutput(const char* name) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) fail(name);
  return fd;
}

// One source and its two outputs: args are the five arguments of a group.
void copyLevel(char** args, std::vector<char>& block) {
  const int source = ::open(args[0], O_RDONLY | O_CLOEXEC);
  if (source < 0) fail(args[0]);
  struct stat status {};
  if (::fstat(source, &status) != 0) fail("kuwake_io_floor: stat");
  const auto whole = static_cast<std::uint64_t>(status.st_size);
  Output outputs[] = {{openOutput(args[3]), std::strtoull(args[1], nullptr, 10)},
                      {openOutput(args[4]), std::strtoull(args[2], nullptr, 10)}};
  std::uint64_t done = 0;
  for (;;) {
    const ssize_t got = ::read(source, block.data(), block.size());
    if (got < 0) fail("kuwake_io_floor: read");
    if (got == 0) break;
    done += static_cast<std::uint64_t>(got);
    for (Output& output : outputs) output.catchUp(block, done, whole);
  }
  for (Output& output : outputs) {
    output.catchUp(block, whole, whole);
    if (::close(output.fd) != 0) fail("kuwake_io_floor: close");
  }
  ::close(source);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 1) % 5 != 0) {
    std::fprintf(stderr, "usage: kuwake_io_floor SOURCE CONVERTED_BYTES REJECTED_BYTES "
                         "CONVERTED REJECTED [...]\n");
    return 2;
  }
  std::vector<char> block(kBlockBytes);
  for (int group = 1; group < argc; group += 5) copyLevel(argv + group, block);
  return 0;
}
