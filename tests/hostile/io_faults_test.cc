// Every file and console call of a run, failed in turn. Each run of the real program is
// counted once through the fault shim (an LD_PRELOAD library that covers every file call
// the program imports); then it is made again with its 1st, 2nd, ... last call failed with
// each errno below, interrupted (EINTR), or cut short (half the bytes moved). The runs: a
// CP932 list in the dialogue whose first output is several write buffers long, and a batch
// of a UTF-8 source with LF line ends over a read buffer, named by its absolute name. A
// failure must end with the status and code the errno gives, or pass as the clean run when
// the call cannot matter; EINTR and a short transfer are no failures at all. Whatever the
// end, no file holds more than whole records and one 0x1A after them, each is the
// beginning of what the clean run wrote, and the sources are unchanged.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"

namespace kuwake::testing {
namespace {

struct Call {
  std::string function;  // open, read, write, close, stat, lstat, access, unlink, ...
  std::string kind;      // path, console, input, output
  long number = 0;       // among the calls of this function on this kind
};

struct RunOutcome {
  ProgramResult result;
  std::map<std::string, std::string> files;  // what each output holds, the report as "report"
  std::vector<Call> calls;
};

// One run of the program: its folder's files, its answers and arguments, its outputs.
struct Scenario {
  const char* what;
  // Writes the folder's files; the bytes of the sources.
  std::string (*prepare)(const KuwakeFolder& folder);
  std::string answers;
  bool batch;  // the absolute name of big.txt as the one argument
  std::vector<std::string> outputs;
};

// The table, two CP932 sources and their list; a is three times the write buffer's
// 128 KiB once converted, so that its converted file is written out in the middle of the
// run, more than once, and a write can fail there.
std::string prepareList(const KuwakeFolder& folder) {
  static const std::string a = [] {
    std::string text;
    for (int i = 0; i < 21000; ++i) {
      text += (i % 7 == 0 ? "堺市未知町" : "堺市黒山") + std::to_string(i) + "\r\n";
    }
    return cp932(text);
  }();
  writeBytes(folder / "a.csv", a);
  folder.writeText("b.csv", "堺市北野田1\r\n大阪市北区1\r\n堺市美原区黒山2\r\n堺市鳳東町3");
  writeBytes(folder / "list.txt", "a.csv\r\nb.csv\r\n");
  return readBytes(folder / "a.csv") + readBytes(folder / "b.csv");
}

// A UTF-8 source with LF line ends, over the read buffer's 256 KiB: its form is found by
// reading it to its end beside the buffer.
std::string prepareUtf8(const KuwakeFolder& folder) {
  static const std::string big = [] {
    std::string text;
    for (int i = 0; i < 14000; ++i) {
      text += (i % 5 == 0 ? "堺市未知町" : "堺市三原台1-") + std::to_string(i) + "\n";
    }
    return text;
  }();
  EXPECT_GT(big.size(), 256u * 1024);
  writeBytes(folder / "big.txt", big);
  return big;
}

const Scenario kCp932List = {"a CP932 list", prepareList, "9\nlist.txt\n\n", false,
                             {"a_NEW.csv", "a_x.csv", "b_NEW.csv", "b_x.csv"}};
const Scenario kUtf8Batch = {"a UTF-8 LF batch", prepareUtf8, "", true,
                             {"big_NEW.txt", "big_x.txt"}};

// The run with the call'th call failed as failWith says (none: counted only).
RunOutcome runWithShim(const Scenario& scenario, const Call& call, int failWith) {
  const KuwakeFolder folder;
  const std::string sources = scenario.prepare(folder);
  const std::filesystem::path log = folder.path() / ".." / (folder.path().filename().string() + ".log");
  ProgramOptions options;
  options.environment = {{"LD_PRELOAD", KUWAKE_FAULT_PRELOAD},
                         {"KUWAKE_SHIM_LOG", log.string()},
                         {"KUWAKE_SHIM_CALL", call.function + " " + call.kind},
                         {"KUWAKE_SHIM_AT", std::to_string(call.number)},
                         {"KUWAKE_SHIM_ERRNO", std::to_string(failWith)}};
  if (scenario.batch) {
    options.arguments = {(folder / "big.txt").string()};
    options.captureErrors = true;
  }
  RunOutcome outcome;
  outcome.result = folder.run(scenario.answers, options);
  for (const std::string& name : scenario.outputs) {
    if (std::filesystem::exists(folder / name)) outcome.files[name] = readBytes(folder / name);
  }
  for (const auto& report : reportFilesIn(folder.path())) outcome.files["report"] = readBytes(report);
  // The folder's name, which each run has its own (ASCII, the same in every codeset), as
  // one word where the batch's source name shows it.
  for (std::string* text :
       {&outcome.result.output, &outcome.result.errors, &outcome.files["report"]}) {
    for (std::size_t at = text->find(folder.path().string()); at != std::string::npos;
         at = text->find(folder.path().string(), at)) {
      text->replace(at, folder.path().string().size(), "FOLDER");
    }
  }
  const std::string now = scenario.batch
                              ? readBytes(folder / "big.txt")
                              : readBytes(folder / "a.csv") + readBytes(folder / "b.csv");
  EXPECT_EQ(now, sources) << "a source changed";
  std::istringstream lines(readBytes(log));
  std::filesystem::remove(log);
  Call counted;
  while (lines >> counted.number >> counted.function >> counted.kind) {
    if (counted.kind != "codec") outcome.calls.push_back(counted);  // failed in their own test
  }
  return outcome;
}

// Whole records, then at most one 0x1A, and the beginning of what the clean run wrote.
// A file of LF line ends holds LF-ended records.
void expectCleanPrefix(const std::string& name, const std::string& written,
                       const std::string& clean) {
  SCOPED_TRACE(name);
  std::string records = written;
  if (records.ends_with('\x1A')) records.pop_back();
  EXPECT_EQ(records.find('\x1A'), std::string::npos) << "a 0x1A before the end";
  EXPECT_TRUE(records.empty() || records.ends_with("\n")) << "a record cut short";
  EXPECT_TRUE(clean.starts_with(records)) << "not what the clean run wrote";
}

int codeFor(int errnoValue) {
  switch (errnoValue) {
    case ENOSPC:
      return 67;
    case EACCES:
      return 75;
    case EMFILE:
      return 66;
    default:
      return 27;
  }
}

// Calls whose failure the program rightly passes over: a console write (nobody left to
// read it), the close of what was only read, the closing key (an unreadable console is the
// key), and the console's mode questions and waits (a pipe answers them the same).
bool cannotMatter(const Call& call, bool last) {
  if (last) return true;
  if (call.kind == "input" && call.function == "close") return true;
  if (call.kind != "console") return false;
  return call.function == "write" || call.function == "ppoll" || call.function == "isatty" ||
         call.function == "fcntl";
}

void failEveryCallInTurn(const Scenario& scenario) {
  const RunOutcome clean = runWithShim(scenario, {}, 0);
  ASSERT_EQ(clean.result.exitStatus, 0) << clean.result.output << clean.result.errors;
  ASSERT_EQ(clean.files.size(), scenario.outputs.size() + 1);
  ASSERT_GT(clean.calls.size(), 30u);
  // Several write buffers of a_NEW.csv; a read buffer and more of big.txt.
  if (!scenario.batch) {
    ASSERT_GT(clean.files.at("a_NEW.csv").size(), 3u * 128 * 1024);
  }
  std::set<std::string> functions;
  int runs = 0;
  for (std::size_t index = 0; index < clean.calls.size(); ++index) {
    const Call& call = clean.calls[index];
    functions.insert(call.function);
    const bool transfer = call.function == "read" || call.function == "write" ||
                          call.function == "pread" || call.function == "pwrite";
    // The dialogue's last call is the read of its closing key.
    const bool last = !scenario.batch && index + 1 == clean.calls.size();
    for (const int failWith : {ENOSPC, EIO, EACCES, EMFILE, EINTR, 0}) {
      if (failWith == 0 && !transfer) continue;  // a short transfer only moves bytes
      SCOPED_TRACE("call " + std::to_string(index + 1) + ": " + call.function + " " +
                   call.kind + " " + std::to_string(call.number) + ", errno " +
                   std::to_string(failWith));
      const RunOutcome run = runWithShim(scenario, call, failWith);
      ++runs;
      const std::string said = run.result.output + run.result.errors;
      if (failWith == EINTR || failWith == 0 || cannotMatter(call, last)) {
        EXPECT_EQ(run.result.exitStatus, 0) << said;
        if (call.kind != "console") {
          EXPECT_EQ(run.result.output, clean.result.output);
        }
        EXPECT_EQ(run.files, clean.files);
      } else if (call.kind == "console") {
        EXPECT_EQ(run.result.exitStatus, 129) << said;  // the console is gone
      } else {
        EXPECT_EQ(run.result.exitStatus, 2) << said;
        EXPECT_NE(said.find("エラー[" + std::to_string(codeFor(failWith)) + "]"), std::string::npos)
            << said;
      }
      for (const auto& [name, written] : run.files) {
        ASSERT_TRUE(clean.files.contains(name)) << name;
        expectCleanPrefix(name, written, clean.files.at(name));
      }
    }
  }
  // Writes in the middle of a file, and the form's reads beside the buffer, were failed.
  const auto writes = std::count_if(clean.calls.begin(), clean.calls.end(), [](const Call& call) {
    return call.function == "write" && call.kind == "output";
  });
  EXPECT_GE(writes, scenario.batch ? 2 : 6);
  if (scenario.batch) {
    EXPECT_TRUE(functions.contains("pread"));
  }
  std::string list;
  for (const std::string& function : functions) list += " " + function;
  const std::string what = scenario.what;
  ::testing::Test::RecordProperty(what + " calls", static_cast<int>(clean.calls.size()));
  ::testing::Test::RecordProperty(what + " runs", runs);
  std::cout << scenario.what << ": failed " << clean.calls.size() << " calls in turn (" << list
            << " ), " << runs << " runs\n";
}

TEST(IoFaults, EveryCallOfACp932ListFailedInTurn) { failEveryCallInTurn(kCp932List); }

TEST(IoFaults, EveryCallOfAUtf8LfBatchFailedInTurn) { failEveryCallInTurn(kUtf8Batch); }

// The imports of a program (nm -D), without their version.
std::set<std::string> importsOf(const std::string& file) {
  std::set<std::string> names;
  FILE* nm = ::popen(("nm -D --undefined-only '" + file + "'").c_str(), "r");
  if (nm == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, nm) != nullptr) {
    std::istringstream words(line);
    std::string word;
    std::string last;
    while (words >> word) last = word;
    names.insert(last.substr(0, last.find('@')));
  }
  ::pclose(nm);
  return names;
}

// The functions a shared library defines (nm -D).
std::set<std::string> definitionsOf(const std::string& file) {
  std::set<std::string> names;
  FILE* nm = ::popen(("nm -D --defined-only '" + file + "'").c_str(), "r");
  if (nm == nullptr) return names;
  char address[64];
  char type[8];
  char name[256];
  while (std::fscanf(nm, "%63s %7s %255s", address, type, name) == 3) names.insert(name);
  ::pclose(nm);
  return names;
}

// A file call the program starts to import must be one the shim can fail: the calls the
// program imports that are not calls on files or the console are listed here.
TEST(IoFaults, TheShimCoversEveryFileCallTheProgramImports) {
  const std::set<std::string> noFileCalls = {
      "_ITM_deregisterTMCloneTable", "_ITM_registerTMCloneTable", "_Unwind_Resume",
      "__errno_location", "__gmon_start__", "__gxx_personality_v0", "__libc_start_main",
      "__popcountdi2", "atoi", "clock_gettime", "floor", "iconv_close", "localtime_r", "mallopt",
      "memchr", "memcmp", "memcpy", "memmove", "memset", "nl_langinfo", "setlocale", "sigaction",
      "sigaddset", "sigemptyset", "signal", "sigprocmask", "snprintf", "strlen", "time",
      "abort", "__stack_chk_fail"};
  const std::string preload = KUWAKE_FAULT_PRELOAD;
  const std::set<std::string> covered = definitionsOf(preload.substr(preload.rfind(':') + 1));
  ASSERT_TRUE(covered.contains("open")) << "no shim";
  const std::set<std::string> imports = importsOf(KUWAKE_BINARY);
  ASSERT_TRUE(imports.contains("read")) << "no imports";
  for (const std::string& name : imports) {
    // C++ and the sanitizers' runtime, and what the C library offers for them.
    if (name.starts_with("_Z") || name.starts_with("__cxa_") || name.starts_with("__asan") ||
        name.starts_with("__ubsan") || name.starts_with("__sanitizer") ||
        name.starts_with("__lsan")) {
      continue;
    }
    EXPECT_TRUE(covered.contains(name) || noFileCalls.contains(name)) << name;
  }
}

}  // namespace
}  // namespace kuwake::testing
