// The program on a real pseudo-terminal: the key is not echoed, Ctrl+C interrupts at a
// prompt, and the terminal's mode is back to normal after every end. Ctrl+C during a run
// is among the run's faults.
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

// The stop text names the step the dialogue waits in, to its closing key.
TEST(Terminal, CtrlCAtTheListPromptOrTheClosingKeyNamesThatStep) {
  const struct {
    const char* answer;
    const char* waitsFor;
    const char* stopText;
  } cases[] = {
      {"9\r", "ファイル名一覧ファイル名=", "中断しました KUWAKE[310行] "},
      {"\r", "何かキーを押してください", "中断しました KUWAKE[510行] "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    KuwakeFolder folder;
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.waitFor("[9]ファイル名一覧ファイル "));
    session.type(c.answer);
    ASSERT_TRUE(session.waitFor(c.waitsFor));
    session.type("\x03");
    ASSERT_TRUE(session.waitFor(std::string(c.stopText) + "\r\n任意のキーを押してください"))
        << session.screen();
    session.type("k");
    EXPECT_EQ(session.waitForExit(), 130);
    EXPECT_TRUE(session.terminalModeIsOrdinary());
  }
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

}  // namespace
}  // namespace kuwake::testing
