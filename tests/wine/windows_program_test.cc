// The Windows build, kuwake.exe under wine, against this build's program on the same input:
// every file either leaves behind byte for byte (the report under one name, as the two
// stamps differ), the exit status, and the console text once decoded (the Linux program
// writes UTF-8 for its locale, the Windows one CP932 bytes to a pipe).
#include <signal.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/example_files.h"
#include "support/program.h"
#include "support/report_files.h"
#include "support/temp_folder.h"

namespace kuwake::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = exampleFolder();

// A fresh copy of the example's files.
class ExampleCopy : public TempFolder {
 public:
  ExampleCopy() { copyExampleFiles(path()); }
};

// Options that start kuwake.exe under wine instead of this build's program.
ProgramOptions windowsProgram(const std::string& exe = KUWAKE_WINDOWS_PROGRAM) {
  ProgramOptions options;
  options.binary = KUWAKE_WINE_RUNNER;
  options.arguments = {exe};
  return options;
}

// What one execution leaves: its status, its console text and standard error (UTF-8) and
// every file in its folder by relative name, the report as "変換結果.TXT".
struct Outcome {
  int exitStatus = -1;
  std::string console;
  std::string errors;
  std::map<std::string, std::string> files;
};

std::map<std::string, std::string> filesIn(const fs::path& folder) {
  const std::vector<fs::path> reports = reportFilesIn(folder);
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const bool report = entry.path().parent_path() == folder &&
                        std::find(reports.begin(), reports.end(), entry.path()) != reports.end();
    const std::string name = report ? "変換結果.TXT" : fs::relative(entry.path(), folder).string();
    files[name] += readBytes(entry.path());
  }
  return files;
}

// Runs one program on a copy of the folder with the answers, typed as UTF-8 text, and the
// command-line arguments (UTF-8; wine hands them to kuwake.exe as UTF-16).
Outcome runOnCopy(const fs::path& from, const std::string& answers, bool windows,
                  const std::string& locale, const std::vector<std::string>& arguments = {}) {
  TempFolder folder;
  fs::copy(from, folder.path(), fs::copy_options::recursive);
  ProgramOptions options = windows ? windowsProgram() : ProgramOptions{};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.locale = locale;
  options.captureErrors = true;
  const ProgramResult result =
      runProgram(folder.path(), windows ? cp932(answers) : answers, options);
  const auto text = [windows](const std::string& bytes) { return windows ? utf8(bytes) : bytes; };
  return {result.exitStatus, text(result.output), text(result.errors), filesIn(folder.path())};
}

void expectSameOutcome(const fs::path& folder, const std::string& answers,
                       const std::vector<std::string>& arguments = {}) {
  for (const std::string locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale + " answers: " + answers + " arguments: " +
                 (arguments.empty() ? "" : arguments.front()));
    const Outcome linux = runOnCopy(folder, answers, false, "C.UTF-8", arguments);
    const Outcome windows = runOnCopy(folder, answers, true, locale, arguments);
    EXPECT_EQ(windows.exitStatus, linux.exitStatus);
    EXPECT_EQ(windows.console, linux.console);
    EXPECT_EQ(windows.errors, linux.errors);
    EXPECT_EQ(windows.files, linux.files);
  }
}

TEST(WindowsProgram, ExampleInModeOneAndModeNineGivesTheLinuxBytes) {
  const ExampleCopy example;
  expectSameOutcome(example.path(), "1\n住所録.csv\n\n");
  expectSameOutcome(example.path(), "9\n一覧.txt\n\n");
  // And the outcome is the one the example promises, not merely the same on both.
  const Outcome windows = runOnCopy(example.path(), "1\n住所録.csv\n\n", true, "C.UTF-8");
  EXPECT_EQ(windows.exitStatus, 0);
  EXPECT_NE(windows.console.find("住所録_x.csvを見てください。"), std::string::npos);
  EXPECT_NE(utf8(windows.files.at("変換結果.TXT")).find("データ総数  57 "), std::string::npos);
}

// A few thousand records over the example's complete table: towns of every ward, split
// towns with lot numbers on either side of their boundaries, wards already present,
// 美原町, full-width digits, other cities, 堺市 twice, and junk bytes (NUL, lone LF, a
// lead byte without its trail, 0x1A) inside records.
std::string generatedCorpus(std::size_t records) {
  std::vector<std::string> towns;
  {
    std::string table = readBytes(kExample / "変換テーブル.DAT");
    std::size_t start = 0;
    for (std::size_t cr; (cr = table.find('\r', start)) != std::string::npos; start = cr + 2) {
      std::string line = table.substr(start, cr - start);
      if (!line.empty() && line.front() != ';') towns.push_back(line);
    }
  }
  const std::vector<std::string> splitTowns = {cp932("八田寺町"), cp932("小代"), cp932("三原台"),
                                               cp932("竹城台"), cp932("太平寺"),
                                               cp932("東上野芝町")};
  const std::vector<std::string> junk = {std::string(1, '\0'), "\n", "\x88", "\x1A", "\xFF"};
  const std::string city = cp932("大阪府堺市");
  std::mt19937 random(20261218);
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[random() % from.size()];
  };
  const auto lot = [&] {
    std::string text = std::to_string(random() % 6 + 1) + "-" + std::to_string(random() % 40 + 1);
    if (random() % 4 == 0) text = cp932("２丁目") + std::to_string(random() % 30 + 1);
    return text;
  };
  std::string corpus;
  for (std::size_t n = 0; n < records; ++n) {
    std::string record = std::to_string(n) + ",";
    switch (random() % 8) {
      case 0: record += city + pick(splitTowns) + lot(); break;
      case 1: record += city + cp932("北区") + pick(towns) + lot(); break;
      case 2: record += city + cp932("美原町黒山") + lot(); break;
      case 3: record += cp932("大阪市北区梅田") + lot(); break;
      case 4: record += city + cp932("未知町") + lot(); break;
      case 5: record += city + pick(towns) + lot() + "," + city + pick(towns); break;
      default: record += city + pick(towns) + lot(); break;
    }
    if (random() % 10 == 0) record.insert(random() % record.size(), pick(junk));
    corpus += record + (random() % 5 == 0 ? "\r" : "\r\n");
  }
  return corpus + "\x1A";
}

TEST(WindowsProgram, GeneratedCorpusGivesTheLinuxBytes) {
  TempFolder folder;
  fs::copy(kExample / "変換テーブル.DAT", folder.path());
  writeBytes(folder / "corpus.csv", generatedCorpus(5000));
  expectSameOutcome(folder.path(), "1\ncorpus.csv\n\n");
}

// Sources in UTF-8 and with LF line ends: the Windows program decides them through code
// page 932's table, the Linux one through iconv's, and both must give the same bytes.
TEST(WindowsProgram, UtfEightAndLfSourcesGiveTheLinuxBytes) {
  std::string records = utf8(readBytes(kExample / "住所録.csv"));
  records += "5990000,大阪府堺市𠮷田町1〜2番地,😀\r\n5990000,大阪府堺市美原町黒山1\r\n";
  std::string lfRecords = records;
  for (std::size_t at; (at = lfRecords.find("\r\n")) != std::string::npos;) lfRecords.erase(at, 1);
  TempFolder folder;
  fs::copy(kExample / "変換テーブル.DAT", folder.path());
  writeBytes(folder / "bom.csv", "\xEF\xBB\xBF" + records);
  writeBytes(folder / "lf.csv", lfRecords);
  writeBytes(folder / "list.txt", "bom.csv\nlf.csv\n");
  expectSameOutcome(folder.path(), "9\nlist.txt\n\n");
  const Outcome windows = runOnCopy(folder.path(), "9\nlist.txt\n\n", true, "C.UTF-8");
  EXPECT_NE(windows.files.at("lf_NEW.csv").find("大阪府堺市𠮷田町1〜2番地"), std::string::npos);
  EXPECT_NE(windows.files.at("lf_NEW.csv").find("堺市美原区黒山1\n"), std::string::npos);
}

// The command line: Japanese names reach kuwake.exe whole under either code page (from the
// wide command line, not the C runtime's argv); a batch, --table, --help, --version and a
// wrong option end as on Linux.
TEST(WindowsProgram, CommandLineGivesTheLinuxOutcome) {
  const ExampleCopy folder;
  fs::create_directory(folder / "テーブル");
  fs::copy(kExample / "変換テーブル.DAT", folder / "テーブル" / "堺の町.DAT");
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"住所録.csv", "取引先.csv"},
           {"--table", "テーブル/堺の町.DAT", "--", "住所録.csv"},
           {"--table=テーブル/堺の町.DAT", "ない.csv", "取引先.csv"},
           {"--help"},
           {"--version"},
           {"--tabel", "住所録.csv"},
       }) {
    expectSameOutcome(folder.path(), "", arguments);
  }
  const Outcome windows = runOnCopy(folder.path(), "", true, "C.UTF-8", {"住所録.csv"});
  EXPECT_EQ(windows.exitStatus, 0);
  EXPECT_EQ(windows.files.count("住所録_NEW.csv"), 1u);
}

// Japanese names, a Japanese folder, the longest names, a missing table and a folder
// given as a source name: the same files, texts and statuses as the Linux build.
TEST(WindowsProgram, NamesAndFailuresGiveTheLinuxOutcome) {
  const ExampleCopy folder;
  fs::create_directory(folder / "作業フォルダ");
  fs::copy(kExample / "住所録.csv", folder / "作業フォルダ" / "得意先 名簿.csv");
  // ASCII folders, so that a name of n bytes is n bytes in every codeset.
  const std::string folders = "d/" + std::string(128, 'e');
  fs::create_directories(folder / folders);
  const auto nameOf = [&](std::size_t bytes) {
    return folders + "/" + std::string(bytes - folders.size() - 5, 'n') + ".csv";
  };
  for (const std::size_t bytes : {256, 260, 261}) {
    ASSERT_EQ(nameOf(bytes).size(), bytes);
    fs::copy(kExample / "取引先.csv", folder / nameOf(bytes));
  }
  writeBytes(folder / "作業フォルダ" / "一覧.txt",
             cp932("作業フォルダ/得意先 名簿.csv\r\n住所録.csv\r\n"));
  fs::copy(kExample / "取引先.csv", folder / "名簿.txt");
  writeBytes(folder / "名簿_NEW.txt", cp932("名簿.txt\r\n"));
  // A typed name keeps at most 255 bytes: the longest names come from list files.
  for (const std::size_t bytes : {256, 260, 261}) {
    writeBytes(folder / ("list" + std::to_string(bytes) + ".txt"), nameOf(bytes) + "\r\n");
  }
  for (const std::string_view answers : {
           "1\n作業フォルダ/得意先 名簿.csv\n\n",
           "9\n作業フォルダ/一覧.txt\n\n",
           "1\n作業フォルダ\n住所録.csv\n\n",  // a folder: asked again
           "9\nlist256.txt\n\n",  // its outputs have 260 bytes
           "9\nlist260.txt\n\n",  // its outputs pass 260 bytes: 55
           "9\nlist261.txt\n\n",  // 55 at the opening
           "9\n名簿_NEW.txt\n\n",  // the open list is an output of its entry: 75
       }) {
    expectSameOutcome(folder.path(), std::string(answers));
  }
  fs::remove(folder / "変換テーブル.DAT");
  expectSameOutcome(folder.path(), "\n");  // 63 before the first prompt
}

// The entry names of a zip file's central directory, with their general-purpose flags.
std::map<std::string, unsigned> zipEntries(const std::string& zip) {
  const auto number = [&](std::size_t at, int bytes) {
    unsigned value = 0;
    for (int k = bytes - 1; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(zip[at + k]);
    return value;
  };
  const std::size_t end = zip.rfind("PK\x05\x06");
  std::map<std::string, unsigned> entries;
  if (end == std::string::npos) return entries;
  std::size_t at = number(end + 16, 4);
  for (unsigned n = number(end + 10, 2); n > 0 && zip.compare(at, 4, "PK\x01\x02") == 0; --n) {
    const unsigned nameLength = number(at + 28, 2);
    entries[zip.substr(at + 46, nameLength)] = number(at + 8, 2);
    at += 46 + nameLength + number(at + 30, 2) + number(at + 32, 2);
  }
  return entries;
}

// The package an operator unzips: the program, the complete table, the example and the
// README, Japanese names flagged as UTF-8; and the program runs where it was unzipped.
TEST(WindowsProgram, ZipHoldsAFolderThatRunsAsUnzipped) {
  const fs::path zip = fs::path(KUWAKE_WINDOWS_PROGRAM).parent_path() / "kuwake-windows.zip";
  const std::map<std::string, unsigned> entries = zipEntries(readBytes(zip));
  const std::vector<std::string> files = {"kuwake.exe", "README.txt", "変換テーブル.DAT",
                                          "住所録.csv", "取引先.csv", "一覧.txt"};
  for (const std::string& file : files) {
    ASSERT_EQ(entries.count("kuwake/" + file), 1u) << file;
    const bool ascii = std::all_of(file.begin(), file.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    EXPECT_EQ((entries.at("kuwake/" + file) & 0x800) != 0, !ascii) << file;  // the UTF-8 flag
  }
  TempFolder folder;
  // The archiver names the files in the locale's codeset, which the test's own may lack.
  const std::string unzip = std::string("cd '") + folder.path().string() +
                            "' && LC_ALL=C.UTF-8 '" + KUWAKE_CMAKE + "' -E tar xf '" +
                            zip.string() + "'";
  ASSERT_EQ(std::system(unzip.c_str()), 0);
  const fs::path unzipped = folder / "kuwake";
  EXPECT_EQ(readBytes(unzipped / "変換テーブル.DAT"), readBytes(kExample / "変換テーブル.DAT"));
  EXPECT_EQ(readBytes(unzipped / "kuwake.exe"), readBytes(KUWAKE_WINDOWS_PROGRAM));
  const std::string readme = readBytes(unzipped / "README.txt");
  EXPECT_TRUE(readme.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(readme.find("\n"), readme.find("\r\n") + 1);  // lines end in CR LF
  const ProgramResult result = runProgram(unzipped, cp932("9\n一覧.txt\n\n"),
                                          windowsProgram((unzipped / "kuwake.exe").string()));
  EXPECT_EQ(result.exitStatus, 0);
  const ExampleCopy example;
  EXPECT_EQ(readBytes(unzipped / "住所録_NEW.csv"),
            runOnCopy(example.path(), "1\n住所録.csv\n\n", false, "C.UTF-8").files.at("住所録_NEW.csv"));
}

// Windows will not delete a read-only file: a read-only earlier output stops the run with
// 75 and stays as it was.
TEST(WindowsProgram, ReadOnlyEarlierOutputIsError75) {
  const ExampleCopy folder;
  writeBytes(folder / "住所録_NEW.csv", "earlier");
  fs::permissions(folder / "住所録_NEW.csv", fs::perms::owner_read | fs::perms::group_read);
  const ProgramResult result =
      runProgram(folder.path(), cp932("1\n住所録.csv\n\n"), windowsProgram());
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(utf8(result.output).find("KUWAKE [410行]:エラー[75]\n"), std::string::npos)
      << utf8(result.output);
  EXPECT_EQ(readBytes(folder / "住所録_NEW.csv"), "earlier");
}

// kuwake.exe under wine with its standard input and output on pipes that this test holds.
TEST(WindowsProgram, CtrlCAtAPromptShowsTheStopTextAndEnds130) {
  const ExampleCopy folder;
  PipedProgram session(folder.path(), windowsProgram());
  ASSERT_TRUE(session.waitFor(cp932("ファイル名一覧ファイル ")));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // inside its read by now
  session.sendSignal(SIGINT);
  ASSERT_TRUE(session.waitFor(cp932("任意のキーを押してください")));
  session.type(cp932("k"));
  EXPECT_EQ(session.finish(), 130);
  EXPECT_EQ(utf8(session.screen()),
            "(1)ファイル名を指定  [9]ファイル名一覧ファイル \n中断しました KUWAKE[200行] \n"
            "任意のキーを押してください\n");
  EXPECT_TRUE(reportFilesIn(folder.path()).empty());
}

TEST(WindowsProgram, CtrlCDuringARunKeepsWholeRecordsAndTheMark) {
  TempFolder input;
  fs::copy(kExample / "変換テーブル.DAT", input.path());
  // Long enough under wine for the interrupt to land well inside the run.
  writeBytes(input / "big.csv", generatedCorpus(1'500'000));
  TempFolder folder;
  fs::copy(input.path(), folder.path(), fs::copy_options::recursive);
  PipedProgram session(folder.path(), windowsProgram());
  session.type(cp932("1\nbig.csv\n"));
  ASSERT_TRUE(session.waitFor(cp932("big.csv 変換中.")));
  session.sendSignal(SIGINT);
  ASSERT_TRUE(session.waitFor(cp932("任意のキーを押してください")));
  session.type(cp932("k"));
  EXPECT_EQ(session.finish(), 130);
  EXPECT_NE(utf8(session.screen()).find("中断しました KUWAKE[430行] "), std::string::npos);

  // What was written is a whole-record beginning of the full conversion, then 0x1A.
  const std::string part = readBytes(folder / "big_NEW.csv");
  ASSERT_TRUE(part.ends_with("\r\n\x1A")) << part.size() << " bytes";
  const Outcome full = runOnCopy(input.path(), "1\nbig.csv\n\n", false, "C.UTF-8");
  const std::string& whole = full.files.at("big_NEW.csv");
  EXPECT_LT(part.size(), whole.size());
  EXPECT_EQ(whole.substr(0, part.size() - 1), part.substr(0, part.size() - 1));
  EXPECT_TRUE(readBytes(folder / "big_x.csv").ends_with("\x1A"));
}

// The console window wine makes on a pseudo-terminal: what it shows, less its cursor and
// colour sequences.
std::string screenText(const std::string& screen) {
  std::string text;
  for (std::size_t at = 0; at < screen.size(); ++at) {
    if (screen[at] == '\x1B') {
      if (at + 1 < screen.size() && screen[at + 1] == '[') {
        const std::size_t start = at + 2;
        at = start;
        while (at < screen.size() && !(screen[at] >= '@' && screen[at] <= '~')) ++at;
        // Blanks come as moves of the cursor to the right.
        if (at < screen.size() && screen[at] == 'C') {
          text.append(at > start ? std::stoul(screen.substr(start, at - start)) : 1, ' ');
        }
      } else if (at + 1 < screen.size() && screen[at + 1] == ']') {
        while (at < screen.size() && screen[at] != '\x07') ++at;  // a window title
      }
      continue;
    }
    if (screen[at] != '\r') text += screen[at];
  }
  return text;
}

// Wine's console sets the terminal's mode when a read starts, which drops keys typed before
// it: the tests type only once the program has had time to start its read.
void typeWhenReading(TerminalSession& session, std::string_view keys) {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  session.type(keys);
}

// kuwake.exe in the console window wine makes on a pseudo-terminal, in a copy of the
// example, at its first prompt.
class WindowsProgramOnTerminal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session.waitFor("ファイル名一覧ファイル")); }

  const ExampleCopy folder;
  TerminalSession session{folder.path(), windowsProgram()};
};

// A Japanese name typed into the console window reaches the file; the closing key is
// read from the console's input events and never echoed.
TEST_F(WindowsProgramOnTerminal, ReadsTypedNamesAndAKeyWithoutEcho) {
  typeWhenReading(session, "1\r");
  ASSERT_TRUE(session.waitFor("変換元ファイル名="));
  typeWhenReading(session, "住所録.csv\r");
  ASSERT_TRUE(session.waitFor("何かキーを押してください"));
  const std::size_t beforeKey = screenText(session.screen()).size();
  typeWhenReading(session, "z");
  EXPECT_EQ(session.waitForExit(), 0);
  const std::string screen = screenText(session.screen());
  EXPECT_NE(screen.find("住所録.csv 変換中.."), std::string::npos) << screen;
  EXPECT_EQ(screen.find('z', beforeKey), std::string::npos) << screen;
  const ExampleCopy example;
  EXPECT_EQ(readBytes(folder / "住所録_NEW.csv"),
            runOnCopy(example.path(), "1\n住所録.csv\n\n", false, "C.UTF-8").files.at("住所録_NEW.csv"));
}

// Ctrl+C typed at the prompt: the handler ends the console read (wine's console, unlike
// Windows', would keep reading), and the stop text and key follow; the key is not taken
// by what is left of the line read.
TEST_F(WindowsProgramOnTerminal, CtrlCTypedAtThePromptStopsIt) {
  typeWhenReading(session, "\x03");
  ASSERT_TRUE(session.waitFor("任意のキーを押してください")) << screenText(session.screen());
  typeWhenReading(session, "k");
  EXPECT_EQ(session.waitForExit(), 130);
  // (Wine's console draws a blank at a line's end as an erase to the end.)
  EXPECT_NE(screenText(session.screen()).find("\n中断しました KUWAKE[200行]\n任意のキーを押してください"),
            std::string::npos);
}

}  // namespace
}  // namespace kuwake::testing
