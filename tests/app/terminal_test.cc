// The program on a real pseudo-terminal: the key is not echoed, Ctrl+C interrupts at a
// prompt and during a run, and the terminal's mode is back to normal after every end.
#include <signal.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/kuwake_folder.h"

namespace kuwake::testing {
namespace {

TEST(Terminal, TheClosingKeyIsNotEchoed) {
  KuwakeFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.waitFor("[9]ファイル名一覧ファイル "));
  session.type("\r");
  ASSERT_TRUE(session.waitFor("何かキーを押してください"));
  const std::size_t before = session.screen().size();
  session.type("q");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(session.screen().find('q', before), std::string::npos) << session.screen();
  EXPECT_TRUE(session.terminalModeIsOrdinary());
}

TEST(Terminal, CtrlCAtThePromptShowsTheStopText) {
  KuwakeFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.waitFor("[9]ファイル名一覧ファイル "));
  session.type("1\r");
  ASSERT_TRUE(session.waitFor("変換元ファイル名="));
  session.type("\x03");
  ASSERT_TRUE(session.waitFor("中断しました KUWAKE[300行] \r\n任意のキーを押してください"))
      << session.screen();
  session.type("k");
  EXPECT_EQ(session.waitForExit(), 130);
  EXPECT_TRUE(session.terminalModeIsOrdinary());
}

TEST(Terminal, ModeIsRestoredAfterTheStopMessageAndAFatalError) {
  KuwakeFolder stopped;
  TempFolder fatal;  // no conversion table: error 63 before the first prompt
  const struct {
    const std::filesystem::path& folder;
    const char* answer;
    const char* report;
    int status;
  } cases[] = {
      {stopped.path(), "2\r", "中断しました KUWAKE[210行] ", 1},
      {fatal.path(), "", "KUWAKE [110行]:エラー[63]", 2},
  };
  for (const auto& c : cases) {
    TerminalSession session(c.folder);
    session.type(c.answer);
    ASSERT_TRUE(session.waitFor(c.report)) << session.screen();
    ASSERT_TRUE(session.waitFor("任意のキーを押してください"));
    const std::size_t before = session.screen().size();
    session.type("z");
    EXPECT_EQ(session.waitForExit(), c.status);
    EXPECT_EQ(session.screen().find('z', before), std::string::npos) << session.screen();
    EXPECT_TRUE(session.terminalModeIsOrdinary());
  }
}

// The key wait of an error report: a hangup or terminate ends the program as that signal
// does; Ctrl+C ends the wait at once, and the error's status stays.
TEST(Terminal, SignalsAtTheKeyWaitOfAnErrorReport) {
  const struct {
    int signalNumber;
    int status;
  } cases[] = {{SIGHUP, 129}, {SIGTERM, 143}, {SIGQUIT, 131}, {SIGINT, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signalNumber);
    TempFolder fatal;  // no conversion table: error 63 before the first prompt
    TerminalSession session(fatal.path());
    ASSERT_TRUE(session.waitFor("KUWAKE [110行]:エラー[63]"));
    ASSERT_TRUE(session.waitFor("任意のキーを押してください"));
    session.sendSignal(c.signalNumber);
    EXPECT_EQ(session.waitForExit(), c.status);
    EXPECT_TRUE(session.terminalModeIsOrdinary());
  }
}

TEST(Terminal, CtrlCDuringARunKeepsEveryRecordWrittenBeforeIt) {
  KuwakeFolder folder;
  constexpr int kRecords = 3'000'000;
  std::string source;
  source.reserve(kRecords * 16);
  for (int i = 0; i < kRecords; ++i) source += "x" + std::to_string(i) + "\r\n";
  writeBytes(folder / "big.csv", source);

  TerminalSession session(folder.path());
  ASSERT_TRUE(session.waitFor("[9]ファイル名一覧ファイル "));
  session.type("1\r");
  ASSERT_TRUE(session.waitFor("変換元ファイル名="));
  session.type("big.csv\r");
  ASSERT_TRUE(session.waitFor("変換中."));
  session.type("\x03");
  ASSERT_TRUE(session.waitFor("中断しました KUWAKE[430行] \r\n任意のキーを押してください"))
      << session.screen().substr(session.screen().size() - 200);
  session.type("k");
  EXPECT_EQ(session.waitForExit(), 130);
  EXPECT_TRUE(session.terminalModeIsOrdinary());

  // Whole records, then the closing mark; the source is untouched.
  const std::string written = readBytes(folder / "big_NEW.csv");
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.back(), '\x1A');
  const std::string records = written.substr(0, written.size() - 1);
  EXPECT_GT(records.size(), 0u);
  EXPECT_LT(records.size(), source.size()) << "the run was not interrupted";
  EXPECT_EQ(records, source.substr(0, records.size()));
  EXPECT_TRUE(records.ends_with("\r\n"));
  EXPECT_EQ(readBytes(folder / "big.csv"), source);
}

}  // namespace
}  // namespace kuwake::testing
