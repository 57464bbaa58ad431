// Every file and console call of a list run, failed in turn. A run of the real program in
// list mode (two sources, some rejects) is counted once through the fault shim (an
// LD_PRELOAD library); then the run is made again with its 1st, 2nd, ... last call failed
// with each errno below, interrupted (EINTR), or cut short (half the bytes moved). A failure
// must end with the status and code the errno gives, or pass as the clean run when the
// call cannot matter; EINTR and a short transfer are no failures at all. Whatever the end,
// no file holds more than whole records and one 0x1A after them, each is the beginning of
// what the clean run wrote, and the sources are unchanged.
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"

namespace kuwake::testing {
namespace {

const char* const kOutputs[] = {"a_NEW.csv", "a_x.csv", "b_NEW.csv", "b_x.csv"};

struct Call {
  std::string function;  // open, read, write, close, stat, lstat, access, unlink, ...
  std::string kind;      // path, console, input, output
};

struct RunOutcome {
  ProgramResult result;
  std::map<std::string, std::string> files;  // what each output holds, the report as "report"
  std::vector<Call> calls;
};

// A folder with the table, two sources and their list; a is over the write buffer's size,
// so its converted file is written out in the middle of the run too. The sources' bytes.
std::string prepare(const KuwakeFolder& folder) {
  std::string a;
  for (int i = 0; i < 6000; ++i) {
    a += (i % 7 == 0 ? "堺市未知町" : "堺市黒山") + std::to_string(i) + "\r\n";
  }
  folder.writeText("a.csv", a);
  folder.writeText("b.csv", "堺市北野田1\r\n大阪市北区1\r\n堺市美原区黒山2\r\n堺市鳳東町3");
  writeBytes(folder / "list.txt", "a.csv\r\nb.csv\r\n");
  return readBytes(folder / "a.csv") + readBytes(folder / "b.csv");
}

RunOutcome runWithShim(long at, int failWith) {
  const KuwakeFolder folder;
  const std::string sources = prepare(folder);
  const std::filesystem::path log = folder.path() / ".." / (folder.path().filename().string() + ".log");
  ProgramOptions options;
  options.environment = {{"LD_PRELOAD", KUWAKE_FAULT_PRELOAD},
                         {"KUWAKE_SHIM_LOG", log.string()},
                         {"KUWAKE_SHIM_AT", std::to_string(at)},
                         {"KUWAKE_SHIM_ERRNO", std::to_string(failWith)}};
  RunOutcome outcome;
  outcome.result = folder.run("9\nlist.txt\n\n", options);
  for (const char* name : kOutputs) {
    if (std::filesystem::exists(folder / name)) outcome.files[name] = readBytes(folder / name);
  }
  for (const auto& report : reportFilesIn(folder.path())) outcome.files["report"] = readBytes(report);
  EXPECT_EQ(readBytes(folder / "a.csv") + readBytes(folder / "b.csv"), sources) << "a source changed";
  std::istringstream lines(readBytes(log));
  std::filesystem::remove(log);
  long number = 0;
  Call call;
  while (lines >> number >> call.function >> call.kind) outcome.calls.push_back(call);
  return outcome;
}

// Whole records, then at most one 0x1A, and the beginning of what the clean run wrote.
void expectCleanPrefix(const std::string& name, const std::string& written,
                       const std::string& clean) {
  SCOPED_TRACE(name);
  std::string records = written;
  if (records.ends_with('\x1A')) records.pop_back();
  EXPECT_EQ(records.find('\x1A'), std::string::npos) << "a 0x1A before the end";
  EXPECT_TRUE(records.empty() || records.ends_with("\r\n")) << "a record cut short";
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

TEST(IoFaults, EveryCallFailedInTurn) {
  const RunOutcome clean = runWithShim(0, 0);
  ASSERT_EQ(clean.result.exitStatus, 0) << clean.result.output;
  ASSERT_EQ(clean.files.size(), 5u);
  ASSERT_GT(clean.calls.size(), 40u);
  ASSERT_EQ(clean.calls.back().function, "read");  // the closing key

  int runs = 0;
  for (std::size_t index = 0; index < clean.calls.size(); ++index) {
    const Call& call = clean.calls[index];
    const long at = static_cast<long>(index) + 1;
    const bool transfer = call.function == "read" || call.function == "write";
    for (const int failWith : {ENOSPC, EIO, EACCES, EMFILE, EINTR, 0}) {
      if (failWith == 0 && !transfer) continue;  // a short transfer only moves bytes
      SCOPED_TRACE("call " + std::to_string(at) + " " + call.function + " " + call.kind +
                   " errno " + std::to_string(failWith));
      const RunOutcome run = runWithShim(at, failWith);
      ++runs;
      const bool harmless = failWith == EINTR || failWith == 0 ||
                            (call.kind == "console" && call.function == "write") ||
                            (call.kind == "input" && call.function == "close") ||
                            index + 1 == clean.calls.size();  // an unreadable key is the key
      if (harmless) {
        EXPECT_EQ(run.result.exitStatus, 0) << run.result.output;
        if (call.kind != "console") {
          EXPECT_EQ(run.result.output, clean.result.output);
        }
        EXPECT_EQ(run.files, clean.files);
      } else if (call.kind == "console") {
        EXPECT_EQ(run.result.exitStatus, 129) << run.result.output;  // the console is gone
      } else {
        EXPECT_EQ(run.result.exitStatus, 2) << run.result.output;
        EXPECT_NE(run.result.output.find("エラー[" + std::to_string(codeFor(failWith)) + "]"),
                  std::string::npos)
            << run.result.output;
      }
      for (const auto& [name, written] : run.files) {
        ASSERT_TRUE(clean.files.contains(name)) << name;
        expectCleanPrefix(name, written, clean.files.at(name));
      }
    }
  }
  RecordProperty("calls", static_cast<int>(clean.calls.size()));
  RecordProperty("runs", runs);
  std::cout << "failed " << clean.calls.size() << " calls in turn, " << runs << " runs\n";
}

}  // namespace
}  // namespace kuwake::testing
