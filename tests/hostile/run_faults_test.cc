// Faults in the middle of a run, through the real program: a signal, a folder that may not
// be written, files deleted under the program. Each ends with its status, and every
// record written before the end is whole in its file, followed by the closing 0x1A.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <string_view>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

// A long source of converted and rejected records, with what its outputs hold in full.
struct LongSource {
  explicit LongSource(int records) {
    const std::string unknownTown = cp932("堺市未知町");
    const std::string town = cp932("堺市黒山");
    const std::string townWithWard = cp932("堺市美原区黒山");
    for (int i = 0; i < records; ++i) {
      const std::string number = std::to_string(i) + "\r\n";
      if (i % 3 == 0) {
        source += unknownTown + number;
        converted += unknownTown + number;
        rejected += unknownTown + number;
      } else {
        source += town + number;
        converted += townWithWard + number;
      }
    }
  }
  std::string source;
  std::string converted;
  std::string rejected;
};

// Answers the mode prompt and the name prompt on the terminal, and waits until big.csv
// is being converted.
[[nodiscard]] bool startConverting(TerminalSession& session, std::string_view mode,
                                   std::string_view namePrompt, std::string_view name) {
  if (!session.waitFor("[9]ファイル名一覧ファイル ")) return false;
  session.type(std::string(mode) + "\r");
  if (!session.waitFor(namePrompt)) return false;
  session.type(std::string(name) + "\r");
  return session.waitFor("big.csv 変換中.");
}

// The records of an output: whole lines, then the closing mark, and nothing else.
std::string recordsOf(const std::string& written) {
  EXPECT_TRUE(written.ends_with("\x1A")) << "no closing mark";
  EXPECT_TRUE(written.size() == 1 || written.ends_with("\r\n\x1A")) << "a record cut short";
  return written.substr(0, written.size() - 1);
}

// Ctrl+C typed on the terminal (which sends SIGINT), and the signals of a closed terminal
// and of a shutdown.
TEST(RunFaults, SignalsDuringARunKeepWholeRecords) {
  const LongSource big(1'000'000);
  constexpr int kCtrlC = 0;
  const struct {
    int signalNumber;  // kCtrlC: the key is typed
    int status;
    bool stopText;  // Ctrl+C shows it and waits for a key; the others end at once
  } cases[] = {{kCtrlC, 130, true},
               {SIGHUP, 129, false},
               {SIGQUIT, 131, false},
               {SIGTERM, 143, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signalNumber);
    KuwakeFolder folder;
    writeBytes(folder / "big.csv", big.source);
    TerminalSession session(folder.path());
    ASSERT_TRUE(startConverting(session, "1", "変換元ファイル名=", "big.csv"));
    if (c.signalNumber == kCtrlC) {
      session.type("\x03");
    } else {
      session.sendSignal(c.signalNumber);
    }
    if (c.stopText) {
      ASSERT_TRUE(session.waitFor("中断しました KUWAKE[430行] \r\n任意のキーを押してください"));
      session.type("k");
    }
    EXPECT_EQ(session.waitForExit(), c.status);
    EXPECT_EQ(session.screen().find("中断しました") != std::string::npos, c.stopText);
    EXPECT_TRUE(session.terminalModeIsOrdinary());

    // The converted file holds the records before the one being worked on, and the
    // reject file exactly the rejected ones among them.
    const std::string converted = recordsOf(readBytes(folder / "big_NEW.csv"));
    EXPECT_GT(converted.size(), 0u);
    EXPECT_LT(converted.size(), big.converted.size()) << "the run was not stopped";
    EXPECT_EQ(converted, big.converted.substr(0, converted.size()));
    const std::string rejected = recordsOf(readBytes(folder / "big_x.csv"));
    EXPECT_EQ(rejected, big.rejected.substr(0, rejected.size()));
    const std::size_t records = std::count(converted.begin(), converted.end(), '\n');
    EXPECT_EQ(static_cast<std::size_t>(std::count(rejected.begin(), rejected.end(), '\n')),
              (records + 2) / 3);
    EXPECT_EQ(readBytes(folder / "big.csv"), big.source);
  }
}

// A big UTF-8 file without a byte-order mark whose start shows nothing but ASCII: telling
// its form takes reading it all (here 32 GiB of NULs, sparse, then é), which takes many
// seconds. SIGTERM meanwhile ends the program at once, with nothing begun or reported as
// done: no outputs, a report of the closing 0x1A alone.
TEST(RunFaults, SigtermWhileTheFormIsToldEndsPromptly) {
  KuwakeFolder folder;
  {
    std::ofstream big(folder / "big.csv", std::ios::binary);
    big.seekp(std::streamoff{32} << 30);
    big << "\xC3\xA9\r\n";
    ASSERT_TRUE(big.good());
  }
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.waitFor("[9]ファイル名一覧ファイル "));
  session.type("1\r");
  ASSERT_TRUE(session.waitFor("変換元ファイル名="));
  session.type("big.csv\r");
  ASSERT_TRUE(session.waitFor("big.csv\r\n"));  // the name, echoed
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(session.screen().find("変換中"), std::string::npos) << "the form was told already";
  session.sendSignal(SIGTERM);
  // Reading on to the end would take many times as long.
  EXPECT_EQ(session.waitForExit(std::chrono::seconds(8)), 143);
  EXPECT_EQ(session.screen().find("変換中"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder / "big_NEW.csv"));
  EXPECT_FALSE(std::filesystem::exists(folder / "big_x.csv"));
  EXPECT_EQ(singleReportBytes(folder.path()), "\x1A");
}

TEST(RunFaults, AFolderThatMayNotBeWrittenIsError75) {
  const struct {
    const char* what;
    bool earlierOutput;
  } cases[] = {{"no earlier output", false}, {"an earlier output stays as it was", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KuwakeFolder folder;
    std::filesystem::create_directory(folder / "ro");
    writeBytes(folder / "ro/a.csv", cp932("堺市黒山1\r\n"));
    if (c.earlierOutput) writeBytes(folder / "ro/a_NEW.csv", "earlier\r\n\x1A");
    ::chmod((folder / "ro").c_str(), 0555);
    ProgramOptions options;
    options.obeyPermissions = true;
    const ProgramResult result = folder.run("1\nro/a.csv\n\n", options);

    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output, kModePrompt + "変換元ファイル名=\nKUWAKE [410行]:エラー[75]\n" +
                                 "アクセスが拒否されたか、ほかのプログラムが使用中です: ro/a_NEW.csv" +
                                 kPressAnyKey);
    EXPECT_EQ(readBytes(folder / "ro/a.csv"), cp932("堺市黒山1\r\n"));
    if (c.earlierOutput) {
      EXPECT_EQ(readBytes(folder / "ro/a_NEW.csv"), "earlier\r\n\x1A");
    } else {
      EXPECT_FALSE(std::filesystem::exists(folder / "ro/a_NEW.csv"));
    }
  }
}

// Sources deleted while the first run of a list is going: the one being read is converted
// whole from the open file, and a later one no longer names a file and is skipped.
TEST(RunFaults, SourcesDeletedDuringAListRun) {
  const LongSource big(1'000'000);
  KuwakeFolder folder;
  writeBytes(folder / "big.csv", big.source);
  folder.writeText("later.csv", "堺市黒山1\r\n");
  folder.writeText("last.csv", "堺市鳳東町2\r\n");
  writeBytes(folder / "list.txt", "big.csv\r\nlater.csv\r\nlast.csv\r\n");

  TerminalSession session(folder.path());
  ASSERT_TRUE(startConverting(session, "9", "ファイル名一覧ファイル名=", "list.txt"));
  std::filesystem::remove(folder / "big.csv");
  std::filesystem::remove(folder / "later.csv");
  ASSERT_TRUE(session.waitFor("何かキーを押してください", std::chrono::seconds(60)))
      << session.screen().substr(session.screen().size() - 200);
  session.type("k");
  EXPECT_EQ(session.waitForExit(), 0);

  EXPECT_EQ(session.screen().find("later.csv"), std::string::npos);
  EXPECT_NE(session.screen().find("last.csv 変換中"), std::string::npos);
  EXPECT_EQ(readBytes(folder / "big_NEW.csv"), big.converted + "\x1A");
  EXPECT_EQ(readBytes(folder / "big_x.csv"), big.rejected + "\x1A");
  EXPECT_FALSE(std::filesystem::exists(folder / "later_NEW.csv"));
  EXPECT_EQ(folder.readText("last_NEW.csv"), "堺市西区鳳東町2\r\n\x1A");
  EXPECT_EQ(folder.readText("last.csv"), "堺市鳳東町2\r\n");
}

// Reads what is there within a short wait; false when nothing came.
bool readSome(int fd, std::string& into) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, 100) <= 0) return false;
  char chunk[4096];
  const ssize_t got = ::read(fd, chunk, sizeof chunk);
  if (got <= 0) return false;
  into.append(chunk, static_cast<std::size_t>(got));
  return true;
}

// An interrupt that comes before the program reads its first answer: its console is a
// pipe the test has filled, so the prompt waits in its write when SIGINT arrives. The
// interrupt must still stop the program at the prompt, not leave it waiting for a line.
TEST(RunFaults, AnInterruptBeforeThePromptIsReadIsNotLost) {
  KuwakeFolder folder;
  int input[2];
  int output[2];
  ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
  const int capacity = ::fcntl(output[1], F_SETPIPE_SZ, 4096);
  ASSERT_GT(capacity, 0);
  const std::string filler(static_cast<std::size_t>(capacity), 'x');
  ASSERT_EQ(::write(output[1], filler.data(), filler.size()), capacity);
  const pid_t child = startProgram(folder.path(), input[0], output[1]);
  ::close(input[0]);
  ::close(output[1]);

  // Wait until the program is blocked writing its prompt into the full pipe.
  const std::string writing = std::to_string(SYS_write) + " ";
  const std::filesystem::path syscallFile = "/proc/" + std::to_string(child) + "/syscall";
  std::string syscall;
  for (int tries = 0; tries < 1000 && !syscall.starts_with(writing); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::getline(std::ifstream(syscallFile), syscall);
  }
  ASSERT_TRUE(syscall.starts_with(writing)) << syscall;
  ::kill(child, SIGINT);

  std::string screen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (screen.find("任意のキーを押してください") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    readSome(output[0], screen);
  }
  // The stop text waits for its key.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  int waitStatus = 0;
  EXPECT_EQ(::waitpid(child, &waitStatus, WNOHANG), 0) << "ended without waiting for a key";
  ::signal(SIGPIPE, SIG_IGN);  // as runProgram does: a program that is gone fails the write
  ASSERT_EQ(::write(input[1], "k", 1), 1);
  ::close(input[1]);
  while (readSome(output[0], screen)) {
  }
  ::close(output[0]);
  ::waitpid(child, &waitStatus, 0);

  EXPECT_EQ(WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1, 130);
  ASSERT_TRUE(screen.starts_with(filler));
  EXPECT_EQ(screen.substr(filler.size()),
            kModePrompt + "\n中断しました KUWAKE[200行] \n任意のキーを押してください\n");
}

// Waits until the program is blocked in the system call whose /proc line starts so (the
// call's number, then its first argument).
[[nodiscard]] bool waitUntilBlockedIn(pid_t child, const std::string& start) {
  const std::filesystem::path syscallFile = "/proc/" + std::to_string(child) + "/syscall";
  for (int tries = 0; tries < 2000; ++tries) {
    std::string syscall;
    std::getline(std::ifstream(syscallFile), syscall);
    if (syscall.starts_with(start)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A screen nobody reads (a full pipe, a terminal stopped with Ctrl+S) blocks the progress
// output; a signal must still end the run at once, with whole records and the mark.
TEST(RunFaults, SignalsEndARunWhoseScreenIsBlocked) {
  const LongSource big(1'000'000);
  const struct {
    int signalNumber;
    int status;
  } cases[] = {{SIGHUP, 129}, {SIGQUIT, 131}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signalNumber);
    KuwakeFolder folder;
    writeBytes(folder / "big.csv", big.source);
    PipedProgram program(folder.path(), {}, 4096);
    program.type("1\nbig.csv\n");
    const bool blocked = waitUntilBlockedIn(program.pid(), std::to_string(SYS_write) + " 0x1 ");
    program.sendSignal(c.signalNumber);
    const int status = program.exitStatusWithin(std::chrono::seconds(10));
    ASSERT_TRUE(blocked) << "the progress output never blocked";
    EXPECT_EQ(status, c.status);
    const std::string converted = recordsOf(readBytes(folder / "big_NEW.csv"));
    EXPECT_LT(converted.size(), big.converted.size()) << "the run was not stopped";
    EXPECT_EQ(converted, big.converted.substr(0, converted.size()));
    const std::string rejected = recordsOf(readBytes(folder / "big_x.csv"));
    EXPECT_EQ(rejected, big.rejected.substr(0, rejected.size()));
  }
}

// Two runs on one source at once: while the first writes its outputs (its screen full, so
// that it holds them open), a second that would replace them finds them in use (75) and
// removes nothing; the first then ends as it would alone.
TEST(RunFaults, AnOutputAnotherRunWritesIsInUse) {
  const LongSource big(400'000);
  KuwakeFolder folder;
  writeBytes(folder / "big.csv", big.source);
  // The second runs in a folder of its own, so that the two reports' names cannot meet.
  std::filesystem::create_directory(folder / "second");
  PipedProgram first(folder.path(), {}, 4096);
  first.type("1\nbig.csv\n");
  ASSERT_TRUE(waitUntilBlockedIn(first.pid(), std::to_string(SYS_write) + " 0x1 "))
      << "the first run's screen never filled";
  const std::string writtenBefore = readBytes(folder / "big_NEW.csv");

  ProgramOptions options;
  options.arguments = {"--table", "../変換テーブル.DAT", "../big.csv"};
  options.captureErrors = true;
  const ProgramResult second = runProgram(folder / "second", "", options);
  EXPECT_EQ(second.exitStatus, 2);
  EXPECT_EQ(second.errors, "\nKUWAKE [410行]:エラー[75]\n"
                           "アクセスが拒否されたか、ほかのプログラムが使用中です: ../big_NEW.csv\n");
  EXPECT_TRUE(readBytes(folder / "big_NEW.csv").starts_with(writtenBefore));

  first.type("k");  // the closing key
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(readBytes(folder / "big_NEW.csv"), big.converted + "\x1A");
  EXPECT_EQ(readBytes(folder / "big_x.csv"), big.rejected + "\x1A");
}

// Copies of personal address data are as private as their source: the outputs take no
// read or execute bit the source lacks, and the umask takes away more, as cp makes a copy.
// Their owner may always write them, so that a read-only source's next run replaces them.
TEST(RunFaults, OutputsTakeNoPermissionTheSourceLacks) {
  const struct {
    mode_t source;
    mode_t umask;
    mode_t outputs;
  } cases[] = {
      {0600, 022, 0600}, {0640, 022, 0640}, {0666, 022, 0644},
      {0664, 077, 0600}, {0444, 022, 0644}, {0400, 022, 0600}, {0755, 0, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + " " + std::to_string(c.umask));
    KuwakeFolder folder;
    folder.writeText("a.csv", "堺市黒山1\r\n堺市未知町2\r\n");
    ::chmod((folder / "a.csv").c_str(), c.source);
    const mode_t previous = ::umask(c.umask);  // the program's, as it inherits it
    const ProgramResult result = folder.run("1\na.csv\n\n");
    ::umask(previous);
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    for (const char* output : {"a_NEW.csv", "a_x.csv"}) {
      struct stat status {};
      ASSERT_EQ(::stat((folder / output).c_str(), &status), 0) << output;
      EXPECT_EQ(status.st_mode & 07777, c.outputs) << output;
    }
    struct stat report {};
    ASSERT_EQ(::stat(reportFilesIn(folder.path()).at(0).c_str(), &report), 0);
    EXPECT_EQ(report.st_mode & 0777, 0666 & ~c.umask);  // the program's own file
  }
}

// A conversion table that is a FIFO blocks the open until a writer comes; a signal ends
// the wait as it ends any other.
TEST(RunFaults, ASignalEndsTheOpenOfATableThatIsAFifo) {
  const struct {
    int signalNumber;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signalNumber);
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "変換テーブル.DAT").c_str(), 0644), 0);
    PipedProgram program(folder.path());
    program.type("k");  // the key of the stop text
    const bool blocked = waitUntilBlockedIn(program.pid(), std::to_string(SYS_openat) + " ");
    program.sendSignal(c.signalNumber);
    const int status = program.exitStatusWithin(std::chrono::seconds(10));
    (void)program.finish();
    const std::string& screen = program.screen();
    ASSERT_TRUE(blocked);
    EXPECT_EQ(status, c.status) << screen;
    EXPECT_EQ(screen.find("エラー"), std::string::npos) << screen;
    if (c.signalNumber == SIGINT) {
      EXPECT_EQ(screen, "\n中断しました KUWAKE[110行] \n任意のキーを押してください\n");
    }
  }
}

// A protected earlier output stays as it was; a source that may not be read says so.
TEST(RunFaults, ProtectedOutputsAndUnreadableSourcesAreError75) {
  const struct {
    const char* what;
    const char* protectedName;
    mode_t mode;
    const char* report;
  } cases[] = {
      {"a protected earlier converted file", "a_NEW.csv", 0444,
       "KUWAKE [410行]:エラー[75]\nアクセスが拒否されたか、ほかのプログラムが使用中です: a_NEW.csv"},
      {"a protected earlier reject file", "a_x.csv", 0444,
       "KUWAKE [420行]:エラー[75]\nアクセスが拒否されたか、ほかのプログラムが使用中です: a_x.csv"},
      {"an unreadable source", "a.csv", 0,
       "KUWAKE [400行]:エラー[75]\nアクセスが拒否されたか、ほかのプログラムが使用中です: a.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KuwakeFolder folder;
    folder.writeText("a.csv", "堺市黒山1\r\n");
    if (std::string_view(c.protectedName) != "a.csv") {
      writeBytes(folder / c.protectedName, "earlier\r\n\x1A");
    }
    ::chmod((folder / c.protectedName).c_str(), c.mode);
    ProgramOptions options;
    options.obeyPermissions = true;
    const ProgramResult result = folder.run("1\na.csv\n\n", options);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.output.find(c.report), std::string::npos) << result.output;
    ::chmod((folder / c.protectedName).c_str(), 0644);
    if (std::string_view(c.protectedName) != "a.csv") {
      EXPECT_EQ(readBytes(folder / c.protectedName), "earlier\r\n\x1A");
    }
    EXPECT_EQ(folder.readText("a.csv"), "堺市黒山1\r\n");
  }
}

// A list named like an output of one of its entries is open while that entry runs: it is
// never replaced.
TEST(RunFaults, TheOpenListIsNeverReplaced) {
  KuwakeFolder folder;
  folder.writeText("L.txt", "堺市黒山1\r\n");
  writeBytes(folder / "L_NEW.txt", "L.txt\r\n");
  const ProgramResult result = folder.run("9\nL_NEW.txt\n\n");
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.output.find("KUWAKE [410行]:エラー[75]\nアクセスが拒否されたか、ほかのプログラムが使用中です: L_NEW.txt"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(readBytes(folder / "L_NEW.txt"), "L.txt\r\n");
}

// A name that exists but cannot be looked up is never skipped without a word.
TEST(RunFaults, RefusedLookUpsAreErrors) {
  const struct {
    const char* what;
    const char* input;
    const char* report;
  } cases[] = {
      {"a typed name in a folder without search permission", "1\nlocked/a.csv\n\n",
       "KUWAKE [300行]:エラー[75]\nアクセスが拒否されたか、ほかのプログラムが使用中です: locked/a.csv"},
      {"a listed name in a folder without search permission", "9\nlist.txt\n\n",
       "KUWAKE [320行]:エラー[75]\nアクセスが拒否されたか、ほかのプログラムが使用中です: locked/a.csv"},
      {"a link loop", "1\nloop.csv\n\n",
       "KUWAKE [300行]:エラー[55]\nファイル名が正しくないか、その名前では使えません: loop.csv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KuwakeFolder folder;
    std::filesystem::create_directory(folder / "locked");
    folder.writeText("locked/a.csv", "堺市黒山1\r\n");
    writeBytes(folder / "list.txt", "locked/a.csv\r\n");
    std::filesystem::create_symlink("loop.csv", folder / "loop.csv");
    ::chmod((folder / "locked").c_str(), 0);
    ProgramOptions options;
    options.obeyPermissions = true;
    const ProgramResult result = folder.run(c.input, options);
    ::chmod((folder / "locked").c_str(), 0755);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.output.find(c.report), std::string::npos) << result.output;
  }
}

// Each report block is in the file once it is complete: a run killed in its second file
// leaves the first file's block.
TEST(RunFaults, AKilledRunKeepsTheFinishedReportBlocks) {
  const LongSource big(1'000'000);
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市黒山1\r\n");
  writeBytes(folder / "big.csv", big.source);
  writeBytes(folder / "list.txt", "a.csv\r\nbig.csv\r\n");
  PipedProgram program(folder.path());
  program.type("9\nlist.txt\n");
  for (int tries = 0; tries < 2000 && !std::filesystem::exists(folder / "big_x.csv"); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  program.sendSignal(SIGKILL);
  EXPECT_EQ(program.exitStatusWithin(std::chrono::seconds(10)), 128 + SIGKILL);
  EXPECT_EQ(singleReportBytes(folder.path()),
            cp932("\r\na.csvを変換しました。\r\n\r\nデータ総数  1 \r\n変換データ  1 \r\n"
                  "変換できなかったデータ  0 \r\n"));
}

}  // namespace
}  // namespace kuwake::testing
