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
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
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

// A fresh copy of the example's files.
class ExampleCopy : public TempFolder {
 public:
  ExampleCopy() { copyExampleFiles(path()); }
};

// The example as the tests read it and copy it whole: its own files, copied once, never
// the source tree's folder with whatever a user left in it.
const fs::path& example() {
  static const ExampleCopy copy;
  return copy.path();
}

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
  expectSameOutcome(example(), "1\n住所録.csv\n\n");
  expectSameOutcome(example(), "9\n一覧.txt\n\n");
  // And the outcome is the one the example promises, not merely the same on both.
  const Outcome windows = runOnCopy(example(), "1\n住所録.csv\n\n", true, "C.UTF-8");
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
    std::string table = readBytes(example() / "変換テーブル.DAT");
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
  fs::copy(example() / "変換テーブル.DAT", folder.path());
  writeBytes(folder / "corpus.csv", generatedCorpus(5000));
  expectSameOutcome(folder.path(), "1\ncorpus.csv\n\n");
}

// Sources in UTF-8 and with LF line ends: the Windows program decides them through code
// page 932's table, the Linux one through iconv's, and both must give the same bytes.
TEST(WindowsProgram, UtfEightAndLfSourcesGiveTheLinuxBytes) {
  std::string records = utf8(readBytes(example() / "住所録.csv"));
  records += "5990000,大阪府堺市𠮷田町1〜2番地,😀\r\n5990000,大阪府堺市美原町黒山1\r\n";
  std::string lfRecords = records;
  for (std::size_t at; (at = lfRecords.find("\r\n")) != std::string::npos;) lfRecords.erase(at, 1);
  TempFolder folder;
  fs::copy(example() / "変換テーブル.DAT", folder.path());
  writeBytes(folder / "bom.csv", "\xEF\xBB\xBF" + records);
  writeBytes(folder / "lf.csv", lfRecords);
  writeBytes(folder / "list.txt", "bom.csv\nlf.csv\n");
  expectSameOutcome(folder.path(), "9\nlist.txt\n\n");
  const Outcome windows = runOnCopy(folder.path(), "9\nlist.txt\n\n", true, "C.UTF-8");
  EXPECT_NE(windows.files.at("lf_NEW.csv").find("大阪府堺市𠮷田町1〜2番地"), std::string::npos);
  EXPECT_NE(windows.files.at("lf_NEW.csv").find("堺市美原区黒山1\n"), std::string::npos);
}

// The command line: Japanese names reach kuwake.exe whole under either code page (from the
// wide command line, not the C runtime's argv); a batch, --table, --version and a wrong
// option end as on Linux.
TEST(WindowsProgram, CommandLineGivesTheLinuxOutcome) {
  const ExampleCopy folder;
  fs::create_directory(folder / "テーブル");
  fs::copy(example() / "変換テーブル.DAT", folder / "テーブル" / "堺の町.DAT");
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"住所録.csv", "取引先.csv"},
           {"--table", "テーブル/堺の町.DAT", "--", "住所録.csv"},
           {"--table=テーブル/堺の町.DAT", "ない.csv", "取引先.csv"},
           {"--version"},
           {"--tabel", "住所録.csv"},
       }) {
    expectSameOutcome(folder.path(), "", arguments);
  }
  const Outcome windows = runOnCopy(folder.path(), "", true, "C.UTF-8", {"住所録.csv"});
  EXPECT_EQ(windows.exitStatus, 0);
  EXPECT_EQ(windows.files.count("住所録_NEW.csv"), 1u);
}

// Names as a Linux share or a Mac writes them: 〜 U+301C and − U+2212 beside ～ and －,
// each name finding its own file, and names with characters CP932 lacks, refused and never
// taken as another file's (caf〓.csv is there), as on Linux. Typed through a pipe (CP932
// bytes, which say no form) a name finds the file written in the other form.
TEST(WindowsProgram, NamesOfTwoFormsAndNamesCp932LacksGiveTheLinuxOutcome) {
  TempFolder folder;
  fs::copy(exampleFolder() / "変換テーブル.DAT", folder.path());
  for (const char* name : {"a～b.csv", "c−d.csv", "café.csv", "caf〓.csv"}) {
    fs::copy(exampleFolder() / "取引先.csv", folder / name);
  }
  writeBytes(folder / "a〜b.csv", cp932("大阪府堺市黒山1\r\n"));
  expectSameOutcome(folder.path(), "", {"a〜b.csv", "a～b.csv", "c−d.csv", "café.csv", "𠮷.csv"});
  expectSameOutcome(folder.path(), "1\nc−d.csv\n\n");
  const Outcome windows =
      runOnCopy(folder.path(), "", true, "ja_JP.UTF-8", {"a〜b.csv", "a～b.csv", "café.csv"});
  EXPECT_EQ(windows.exitStatus, 3);
  EXPECT_EQ(windows.errors, "変換元ファイル名に Shift_JIS にない文字があります（変換しません）: caf〓.csv\n");
  EXPECT_EQ(utf8(windows.files.at("a〜b_NEW.csv")), "大阪府堺市美原区黒山1\r\n\x1A");
  EXPECT_EQ(windows.files.count("caf〓_NEW.csv"), 0u);
}

// Two runs on one source at once: Windows itself refuses to delete an output the first run
// has open, and the second stops with 75 as on Linux; the first ends as it would alone.
TEST(WindowsProgram, AnOutputAnotherRunWritesIsInUse) {
  TempFolder folder;
  fs::copy(exampleFolder() / "変換テーブル.DAT", folder.path());
  // Long enough under wine for the record loop to outlast several of the screen's 50 ms
  // flushes: a run that ends sooner shows its dots only once its outputs are closed.
  writeBytes(folder / "big.csv", generatedCorpus(1'500'000));
  fs::create_directory(folder / "second");  // its report's name cannot meet the first's
  // The first run's screen, read no further, fills: it holds its outputs open. Its first
  // dots come from the record loop, once the outputs are open; the name alone comes before.
  PipedProgram first(folder.path(), windowsProgram(), 4096);
  first.type(cp932("1\nbig.csv\n"));
  ASSERT_TRUE(first.waitFor(cp932("big.csv 変換中..")));
  ProgramOptions options = windowsProgram();
  options.arguments.insert(options.arguments.end(), {"--table", "../変換テーブル.DAT", "../big.csv"});
  options.captureErrors = true;
  const ProgramResult second = runProgram(folder / "second", "", options);
  EXPECT_EQ(second.exitStatus, 2);
  EXPECT_EQ(utf8(second.errors), "\nKUWAKE [410行]:エラー[75]\n"
                                 "アクセスが拒否されたか、ほかのプログラムが使用中です: ../big_NEW.csv\n");
  first.type("k");
  EXPECT_EQ(first.finish(), 0);
  EXPECT_EQ(readBytes(folder / "big_NEW.csv"),
            runOnCopy(folder.path(), "1\nbig.csv\n\n", false, "C.UTF-8").files.at("big_NEW.csv"));
}

// Japanese names, a Japanese folder, the longest names, a missing table and a folder
// given as a source name: the same files, texts and statuses as the Linux build.
TEST(WindowsProgram, NamesAndFailuresGiveTheLinuxOutcome) {
  const ExampleCopy folder;
  fs::create_directory(folder / "作業フォルダ");
  fs::copy(example() / "住所録.csv", folder / "作業フォルダ" / "得意先 名簿.csv");
  // ASCII folders, so that a name of n bytes is n bytes in every codeset.
  const std::string folders = "d/" + std::string(128, 'e');
  fs::create_directories(folder / folders);
  const auto nameOf = [&](std::size_t bytes) {
    return folders + "/" + std::string(bytes - folders.size() - 5, 'n') + ".csv";
  };
  for (const std::size_t bytes : {256, 260, 261}) {
    ASSERT_EQ(nameOf(bytes).size(), bytes);
    fs::copy(example() / "取引先.csv", folder / nameOf(bytes));
  }
  writeBytes(folder / "作業フォルダ" / "一覧.txt",
             cp932("作業フォルダ/得意先 名簿.csv\r\n住所録.csv\r\n"));
  fs::copy(example() / "取引先.csv", folder / "名簿.txt");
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

// The package unzipped into folder, as its folder "kuwake". The archiver names the files in
// the locale's codeset, which the test's own may lack: it runs under C.UTF-8.
fs::path unzipPackage(const TempFolder& folder) {
  const fs::path zip = fs::path(KUWAKE_WINDOWS_PROGRAM).parent_path() / "kuwake-windows.zip";
  const std::string unzip = std::string("cd '") + folder.path().string() +
                            "' && LC_ALL=C.UTF-8 '" + KUWAKE_CMAKE + "' -E tar xf '" +
                            zip.string() + "'";
  EXPECT_EQ(std::system(unzip.c_str()), 0);
  return folder / "kuwake";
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
  const fs::path unzipped = unzipPackage(folder);
  EXPECT_EQ(readBytes(unzipped / "変換テーブル.DAT"), readBytes(example() / "変換テーブル.DAT"));
  EXPECT_EQ(readBytes(unzipped / "kuwake.exe"), readBytes(KUWAKE_WINDOWS_PROGRAM));
  const std::string readme = readBytes(unzipped / "README.txt");
  EXPECT_TRUE(readme.starts_with("\xEF\xBB\xBF"));
  EXPECT_EQ(readme.find("\n"), readme.find("\r\n") + 1);  // lines end in CR LF
  const ProgramResult result = runProgram(unzipped, cp932("9\n一覧.txt\n\n"),
                                          windowsProgram((unzipped / "kuwake.exe").string()));
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(readBytes(unzipped / "住所録_NEW.csv"),
            runOnCopy(example(), "1\n住所録.csv\n\n", false, "C.UTF-8").files.at("住所録_NEW.csv"));
}

// A batch in a folder without a table reads the one beside kuwake.exe, as the zip puts it,
// also in a folder whose name CP932 lacks a character of; the console names it.
TEST(WindowsProgram, ABatchWithoutATableReadsTheTableBesideTheProgram) {
  TempFolder install;
  const fs::path programFolder = install / "プログラム café";
  fs::create_directory(programFolder);
  fs::copy_file(KUWAKE_WINDOWS_PROGRAM, programFolder / "kuwake.exe");
  // Not the example's: 黒山 in 堺区 shows which table was read.
  writeBytes(programFolder / "変換テーブル.DAT", cp932(";堺区\r\n黒山\r\n"));
  TempFolder folder;
  writeBytes(folder / "a.csv", cp932("堺市黒山1\r\n"));
  ProgramOptions options = windowsProgram((programFolder / "kuwake.exe").string());
  options.arguments.push_back("a.csv");
  options.captureErrors = true;
  const ProgramResult result = runProgram(folder.path(), "", options);
  EXPECT_EQ(result.exitStatus, 0) << utf8(result.errors);
  const std::string console = utf8(result.output);
  // The console shows what CP932 holds of the folder's name: é as the geta mark.
  EXPECT_TRUE(console.starts_with("カレントフォルダに変換テーブルがないので、次のテーブルを使います: "))
      << console;
  EXPECT_NE(console.find("\\プログラム caf〓\\変換テーブル.DAT\na.csv 変換中\n"), std::string::npos)
      << console;
  EXPECT_EQ(utf8(readBytes(folder / "a_NEW.csv")), "堺市堺区黒山1\r\n\x1A");
}

// Batches of kuwake.exe in one second, one after another and side by side (each over a
// source of its own): each takes the next free report name, as on Linux.
TEST(WindowsProgram, BatchesInOneSecondEachKeepTheirOwnReport) {
  const ExampleCopy folder;
  const std::time_t now = std::time(nullptr);
  for (std::time_t moment = now - 1; moment <= now + 120; ++moment) {
    writeBytes(folder.path() / reportNameAt(moment), "earlier");
  }
  const auto batchOf = [&](int n) {
    const std::string source = "s" + std::to_string(n) + ".csv";
    fs::copy_file(folder / "住所録.csv", folder / source);
    ProgramOptions options = windowsProgram();
    options.arguments.push_back(source);
    return options;
  };
  EXPECT_EQ(runProgram(folder.path(), "", batchOf(0)).exitStatus, 0);
  std::vector<std::unique_ptr<PipedProgram>> running;
  for (int n = 1; n < 4; ++n) {
    running.push_back(std::make_unique<PipedProgram>(folder.path(), batchOf(n)));
  }
  for (const auto& program : running) EXPECT_EQ(program->finish(), 0) << utf8(program->screen());
  std::multiset<std::string> reported;
  for (const fs::path& report : reportFilesIn(folder.path())) {
    const std::string text = utf8(readBytes(report));
    if (text == "earlier") continue;
    EXPECT_NE(report.filename().string().find("_"), std::string::npos) << report;
    reported.insert(text.substr(2, text.find("を変換しました。") - 2));
  }
  EXPECT_EQ(reported, (std::multiset<std::string>{"s0.csv", "s1.csv", "s2.csv", "s3.csv"}));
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
  fs::copy(example() / "変換テーブル.DAT", input.path());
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
  EXPECT_EQ(readBytes(folder / "住所録_NEW.csv"),
            runOnCopy(example(), "1\n住所録.csv\n\n", false, "C.UTF-8").files.at("住所録_NEW.csv"));
}

// A name typed into the console window in the forms a Linux share or a Mac writes (〜
// U+301C) finds that file, not the one beside it in the form CP932 decodes to (～ U+FF5E).
TEST_F(WindowsProgramOnTerminal, ATypedNameKeepsTheFormsOfItsCharacters) {
  writeBytes(folder / "a〜b.csv", cp932("大阪府堺市黒山1\r\n"));
  writeBytes(folder / "a～b.csv", cp932("大阪府堺市鳳東町3\r\n"));
  typeWhenReading(session, "1\r");
  ASSERT_TRUE(session.waitFor("変換元ファイル名="));
  typeWhenReading(session, "a〜b.csv\r");
  ASSERT_TRUE(session.waitFor("何かキーを押してください")) << screenText(session.screen());
  typeWhenReading(session, "z");
  EXPECT_EQ(session.waitForExit(), 0);
  EXPECT_EQ(utf8(readBytes(folder / "a〜b_NEW.csv")), "大阪府堺市美原区黒山1\r\n\x1A");
  EXPECT_FALSE(fs::exists(folder / "a～b_NEW.csv"));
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

// ---- Windows as an office uses it ----

// A Linux path as kuwake.exe under wine names it, from wine's drive Z:.
std::string windowsPath(const fs::path& path) {
  std::string name = "Z:" + path.string();
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

std::string withSlashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

// A Windows outcome as the Linux program tells the same run where "/" stands for each "\"
// (in UTF-8, unlike CP932, the byte 0x5C is never part of another character).
Outcome withSlashes(Outcome outcome) {
  outcome.console = withSlashes(outcome.console);
  outcome.errors = withSlashes(outcome.errors);
  std::string& report = outcome.files["変換結果.TXT"];
  report = cp932(withSlashes(utf8(report)));
  return outcome;
}

// kuwake.exe given what Windows users type (answers and arguments), against the Linux
// program given what means the same there.
struct SameRun {
  std::string windowsAnswers;
  std::string linuxAnswers;
  std::vector<std::string> windowsArguments = {};
  std::vector<std::string> linuxArguments = {};
};

void expectLinuxOutcome(const fs::path& folder, const SameRun& run) {
  const Outcome linux = runOnCopy(folder, run.linuxAnswers, false, "C.UTF-8", run.linuxArguments);
  for (const std::string locale : {"C.UTF-8", "ja_JP.UTF-8"}) {
    SCOPED_TRACE(locale + " answers: " + run.windowsAnswers + " arguments: " +
                 (run.windowsArguments.empty() ? "" : run.windowsArguments.front()));
    const Outcome windows = withSlashes(
        runOnCopy(folder, run.windowsAnswers, true, locale, run.windowsArguments));
    EXPECT_EQ(windows.exitStatus, linux.exitStatus);
    EXPECT_EQ(windows.console, linux.console);
    EXPECT_EQ(windows.errors, linux.errors);
    EXPECT_EQ(windows.files, linux.files);
  }
}

// PowerShell's Tab completion (.\), Explorer's "copy as path" (in double quotes), folders
// with dots in their names, and 0x5C as the second byte of 表 and 能: the output names are
// made in the file name alone, at the prompts, in list lines and on the command line.
TEST(WindowsProgramInOffice, BackslashPathsAndQuotedNamesGiveTheLinuxOutcome) {
  const ExampleCopy folder;
  for (const char* subfolder : {"taro.yamada", "v1.2", "能力.v2"}) {
    fs::create_directory(folder / subfolder);
  }
  fs::copy(example() / "住所録.csv", folder / "taro.yamada" / "住所録.csv");
  fs::copy(example() / "取引先.csv", folder / "v1.2" / "取引先.csv");
  fs::copy(example() / "住所録.csv", folder / "能力.v2" / "a.表.csv");
  const std::string listed =
      ".\\住所録.csv\r\n\"taro.yamada\\住所録.csv\"\r\nv1.2\\..\\v1.2\\取引先.csv\r\n"
      "能力.v2\\a.表.csv\r\n";
  writeBytes(folder / "win.txt", cp932(listed));
  writeBytes(folder / "linux.txt", cp932(withSlashes(listed)));
  const std::vector<SameRun> runs = {
      {"1\n.\\住所録.csv\n\n", "1\n./住所録.csv\n\n"},
      {"1\ntaro.yamada\\住所録.csv\n\n", "1\ntaro.yamada/住所録.csv\n\n"},
      {"1\n\"v1.2\\取引先.csv\"\n\n", "1\nv1.2/取引先.csv\n\n"},
      {"1\n能力.v2\\a.表.csv\n\n", "1\n能力.v2/a.表.csv\n\n"},
      {"9\nwin.txt\n\n", "9\nlinux.txt\n\n"},
      {"", "", {"taro.yamada\\住所録.csv", "能力.v2\\a.表.csv"},
       {"taro.yamada/住所録.csv", "能力.v2/a.表.csv"}},
  };
  for (const SameRun& run : runs) expectLinuxOutcome(folder.path(), run);
  // The quotes are taken off on Linux too.
  expectSameOutcome(folder.path(), "1\n\"v1.2/取引先.csv\"\n\n");
  expectSameOutcome(folder.path(), "9\n\"linux.txt\"\n\n");

  // A full path from "copy as path": the outputs beside the source, in a folder whose name
  // holds a dot.
  const ProgramResult result = runProgram(
      folder.path(), cp932("1\n\"" + windowsPath(folder / "taro.yamada" / "住所録.csv") + "\"\n\n"),
      windowsProgram());
  EXPECT_EQ(result.exitStatus, 0) << utf8(result.output);
  EXPECT_EQ(readBytes(folder / "taro.yamada" / "住所録_NEW.csv"),
            runOnCopy(example(), "1\n住所録.csv\n\n", false, "C.UTF-8").files.at("住所録_NEW.csv"));
  EXPECT_TRUE(fs::exists(folder / "taro.yamada" / "住所録_x.csv"));
}

// cmd and PowerShell pass "*.csv" as it is: kuwake.exe expands it as a Linux shell does,
// and converts what the Linux program converts when the shell has expanded it. Hidden
// files (wine hides a name that begins with a dot) and folders are left out.
TEST(WindowsProgramInOffice, WildcardsAreExpandedAsALinuxShellExpandsThem) {
  const ExampleCopy folder;
  fs::create_directories(folder / "data" / "フォルダ.csv");
  fs::copy(example() / "取引先.csv", folder / "data" / "b.csv");
  fs::copy(example() / "住所録.csv", folder / "data" / "A.csv");
  fs::copy(example() / "住所録.csv", folder / "data" / "ab.csv");
  fs::copy(example() / "住所録.csv", folder / ".隠し.csv");
  const std::vector<SameRun> runs = {
      {"", "", {"*.csv"}, {"住所録.csv", "取引先.csv"}},
      {"", "", {"data\\?.csv", "取引先.*"}, {"data/A.csv", "data/b.csv", "取引先.csv"}},
      {"", "", {"data/*.CSV"}, {"data/A.csv", "data/ab.csv", "data/b.csv"}},
  };
  for (const SameRun& run : runs) expectLinuxOutcome(folder.path(), run);
  // A pattern that matches nothing reaches the program as it stands on both systems.
  expectSameOutcome(folder.path(), "", {"*.none"});
}

// A session of kuwake.exe that wine starts on a pseudo-terminal: its console window is its
// own there, as for a program Explorer starts; through cmd /c it is shared.
ProgramOptions windowsProgramWith(std::vector<std::string> arguments) {
  ProgramOptions options = windowsProgram();
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  return options;
}

// Files dropped onto kuwake.exe: Explorer starts it in a folder of its own choosing (here
// one without a table), and its window closes when it ends.
TEST(WindowsProgramInOffice, ADropWorksInTheFirstSourcesFolderAndWaitsForAKey) {
  TempFolder started;
  TempFolder data;
  for (const char* file : {"変換テーブル.DAT", "住所録.csv", "取引先.csv"}) {
    fs::copy(example() / file, data / file);
  }
  {
    TerminalSession session(started.path(),
                            windowsProgramWith({windowsPath(data / "住所録.csv"),
                                                windowsPath(data / "取引先.csv")}));
    ASSERT_TRUE(session.waitFor("何かキーを押してください")) << screenText(session.screen());
    EXPECT_NE(screenText(session.screen()).find("変換終了。\n何かキーを押してください"),
              std::string::npos);
    typeWhenReading(session, "k");
    EXPECT_EQ(session.waitForExit(), 0);
  }
  const Outcome linux =
      runOnCopy(example(), "", false, "C.UTF-8", {"住所録.csv", "取引先.csv"});
  EXPECT_EQ(readBytes(data / "住所録_NEW.csv"), linux.files.at("住所録_NEW.csv"));
  EXPECT_EQ(readBytes(data / "取引先_NEW.csv"), linux.files.at("取引先_NEW.csv"));
  ASSERT_EQ(reportFilesIn(data.path()).size(), 1u);
  // Its blocks name the sources as they were dropped, full paths.
  std::string report = utf8(readBytes(reportFilesIn(data.path()).front()));
  const std::string dropFolder = windowsPath(data.path()) + "\\";
  for (std::size_t at; (at = report.find(dropFolder)) != std::string::npos;) {
    report.erase(at, dropFolder.size());
  }
  EXPECT_EQ(cp932(report), linux.files.at("変換結果.TXT"));
  EXPECT_TRUE(fs::is_empty(started.path()));
}

// Whatever the outcome, the window waits for a key: a source that is not there (status 3),
// a folder without a table (the report of error 63).
TEST(WindowsProgramInOffice, ADropThatFailsWaitsForAKeyToo) {
  TempFolder started;
  TempFolder data;
  fs::copy(example() / "変換テーブル.DAT", data / "変換テーブル.DAT");
  fs::copy(example() / "住所録.csv", data / "住所録.csv");
  TempFolder noTable;
  fs::copy(example() / "住所録.csv", noTable / "住所録.csv");
  const struct {
    std::vector<std::string> dropped;
    std::string shown;
    std::string keyPrompt;
    int exitStatus;
  } cases[] = {
      {{windowsPath(data / "ない.csv"), windowsPath(data / "住所録.csv")},
       "変換元ファイルが見つかりません: " + windowsPath(data / "ない.csv"),
       "変換終了。\n何かキーを押してください", 3},
      {{windowsPath(noTable / "住所録.csv")}, "KUWAKE [110行]:エラー[63]",
       "任意のキーを押してください", 2},
  };
  for (const auto& c : cases) {
    TerminalSession session(started.path(), windowsProgramWith(c.dropped));
    ASSERT_TRUE(session.waitFor("キーを押してください")) << screenText(session.screen());
    const std::string screen = screenText(session.screen());
    EXPECT_NE(screen.find(c.shown), std::string::npos) << screen;
    EXPECT_NE(screen.find(c.keyPrompt), std::string::npos) << screen;
    typeWhenReading(session, "k");
    EXPECT_EQ(session.waitForExit(), c.exitStatus) << screen;
  }
}

// From cmd (or PowerShell) the window is shared: the current folder as on Linux, no key.
TEST(WindowsProgramInOffice, FromCmdABatchWorksInTheCurrentFolderAndEndsAtOnce) {
  const ExampleCopy started;
  TempFolder data;
  fs::copy(example() / "住所録.csv", data / "住所録.csv");
  ProgramOptions throughCmd = windowsProgram("cmd");
  throughCmd.arguments.insert(throughCmd.arguments.end(),
                              {"/c", windowsPath(KUWAKE_WINDOWS_PROGRAM),
                               windowsPath(data / "住所録.csv")});
  TerminalSession session(started.path(), throughCmd);
  EXPECT_EQ(session.waitForExit(), 0) << screenText(session.screen());
  EXPECT_EQ(screenText(session.screen()).find("キーを押してください"), std::string::npos);
  EXPECT_EQ(reportFilesIn(started.path()).size(), 1u);
  EXPECT_TRUE(reportFilesIn(data.path()).empty());
  EXPECT_TRUE(fs::exists(data / "住所録_NEW.csv"));
}

// What Explorer's Properties show under 詳細, read from kuwake.exe's resources as Windows
// reads them: the version block's strings and numbers, and the manifest.
class ExeResources {
 public:
  explicit ExeResources(std::string bytes) : bytes_(std::move(bytes)) {
    const std::size_t pe = u32(0x3C);
    if (bytes_.compare(pe, 4, std::string("PE\0\0", 4)) != 0) throw std::runtime_error("no PE");
    const std::size_t coff = pe + 4;
    symbols_ = u32(coff + 8) != 0 || u32(coff + 12) != 0;
    const std::size_t optional = coff + 20;
    if (u16(optional) != 0x20B) throw std::runtime_error("not PE32+");
    const std::size_t sectionTable = optional + u16(coff + 16);
    for (unsigned k = 0; k < u16(coff + 2); ++k) {
      const std::size_t at = sectionTable + 40 * k;
      sections_.push_back({bytes_.substr(at, bytes_.find('\0', at) - at).substr(0, 8),
                           u32(at + 12), std::max(u32(at + 8), u32(at + 16)), u32(at + 20)});
    }
    resources_ = offsetOf(u32(optional + 112 + 2 * 8));  // data directory 2
  }

  // Whether a symbol table, or sections of debug information ("/n" names them), are left.
  [[nodiscard]] bool hasSymbols() const {
    return symbols_ || std::any_of(sections_.begin(), sections_.end(), [](const Section& s) {
             return s.name.starts_with(".debug") || s.name.starts_with("/");
           });
  }

  // The bytes of the first resource of a type (16 the version, 24 the manifest).
  [[nodiscard]] std::string resource(unsigned type) const {
    std::size_t directory = resources_;
    for (int level = 0; level < 3; ++level) {
      const unsigned named = u16(directory + 12);
      const unsigned entries = named + u16(directory + 14);
      std::size_t found = 0;
      for (unsigned k = 0; k < entries && found == 0; ++k) {
        const std::size_t entry = directory + 16 + 8 * k;
        if (level > 0 || (k >= named && u32(entry) == type)) found = u32(entry + 4);
      }
      if (found == 0) return {};
      directory = resources_ + (found & 0x7FFFFFFF);
    }
    return bytes_.substr(offsetOf(u32(directory)), u32(directory + 4));
  }

  [[nodiscard]] unsigned u16(std::size_t at) const {
    return static_cast<unsigned char>(bytes_.at(at)) |
           static_cast<unsigned char>(bytes_.at(at + 1)) << 8;
  }
  [[nodiscard]] unsigned u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }

 private:
  struct Section {
    std::string name;
    unsigned address;
    unsigned size;
    unsigned offset;
  };
  [[nodiscard]] std::size_t offsetOf(unsigned address) const {
    for (const Section& s : sections_) {
      if (address >= s.address && address < s.address + s.size) {
        return s.offset + (address - s.address);
      }
    }
    throw std::runtime_error("address outside the sections");
  }

  std::string bytes_;
  bool symbols_ = false;
  std::vector<Section> sections_;
  std::size_t resources_ = 0;
};

// UTF-16LE to UTF-8, for the characters of the version strings (no surrogates there).
std::string utf8FromUtf16(std::string_view bytes) {
  std::string text;
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const unsigned c = static_cast<unsigned char>(bytes[at]) |
                       static_cast<unsigned char>(bytes[at + 1]) << 8;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return text;
}

// The strings of a version block (VS_VERSIONINFO and its StringFileInfo), by table and key:
// each block is its length, its value's length, its type, its key in UTF-16, its value,
// then the blocks it holds, each aligned to four bytes.
void collectStrings(std::string_view block, const std::string& table,
                    std::map<std::string, std::string>& strings) {
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(block[at]) |
                                 static_cast<unsigned char>(block[at + 1]) << 8);
  };
  const auto aligned = [](std::size_t at) { return (at + 3) & ~std::size_t{3}; };
  for (std::size_t at = 0; at + 6 <= block.size();) {
    const std::size_t length = u16(at);
    if (length == 0) break;
    const std::size_t valueLength = u16(at + 2) * (u16(at + 4) == 1 ? 2 : 1);
    std::size_t keyEnd = at + 6;
    while (u16(keyEnd) != 0) keyEnd += 2;
    const std::string key = utf8FromUtf16(block.substr(at + 6, keyEnd - at - 6));
    const std::size_t value = aligned(keyEnd + 2);
    if (u16(at + 4) == 1 && !table.empty()) {
      std::string text = utf8FromUtf16(block.substr(value, valueLength));
      if (!text.empty() && text.back() == '\0') text.pop_back();
      strings[table + "/" + key] = text;
    }
    const std::size_t children = aligned(value + valueLength);
    if (children < at + length) {
      collectStrings(block.substr(children, at + length - children),
                     key == "StringFileInfo" ? "" : key.size() == 8 ? key : table, strings);
    }
    at = aligned(at + length);
  }
}

TEST(WindowsProgramInOffice, ExeCarriesItsVersionAndManifestWithoutSymbols) {
  const std::string bytes = readBytes(KUWAKE_WINDOWS_PROGRAM);
  const ExeResources exe(bytes);
  EXPECT_FALSE(exe.hasSymbols()) << bytes.size() << " bytes";
  // The version the Linux build gives, from the same project version.
  const std::string linuxVersion = runOnCopy(example(), "", false, "C.UTF-8", {"--version"}).console;
  ASSERT_TRUE(linuxVersion.starts_with("kuwake ")) << linuxVersion;
  const std::string version = linuxVersion.substr(7, linuxVersion.find('\n') - 7);

  const std::string block = exe.resource(16);
  ASSERT_FALSE(block.empty());
  std::map<std::string, std::string> strings;
  collectStrings(block, "", strings);
  EXPECT_EQ(strings["041104B0/ProductName"], "KUWAKE");
  EXPECT_EQ(strings["041104B0/FileVersion"], version);
  EXPECT_EQ(strings["041104B0/ProductVersion"], version);
  EXPECT_EQ(strings["041104B0/FileDescription"], "KUWAKE 堺市の住所録に区名を書き入れる");
  EXPECT_EQ(strings["041104B0/OriginalFilename"], "kuwake.exe");
  // The numbers Windows compares: the fixed part's signature, its structure's version,
  // then the file version, major and minor in the high word, patch and 0 in the low.
  const std::size_t fixed = block.find("\xBD\x04\xEF\xFE");
  ASSERT_NE(fixed, std::string::npos);
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &patch), 3);
  const auto u32 = [&](std::size_t at) {
    unsigned value = 0;
    for (int k = 3; k >= 0; --k) value = value << 8 | static_cast<unsigned char>(block[at + k]);
    return value;
  };
  EXPECT_EQ(u32(fixed + 8), major << 16 | minor);
  EXPECT_EQ(u32(fixed + 12), patch << 16);

  const std::string manifest = exe.resource(24);
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos) << manifest;
  // Windows 10 and 11 share one identifier.
  EXPECT_NE(manifest.find("<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"),
            std::string::npos)
      << manifest;
}

// --help speaks of what ends the program on Windows, the rest as on Linux.
TEST(WindowsProgramInOffice, HelpSpeaksOfTheConsoleWindowAndCtrlBreak) {
  const std::string linux = runOnCopy(example(), "", false, "C.UTF-8", {"--help"}).console;
  const std::string windows = runOnCopy(example(), "", true, "C.UTF-8", {"--help"}).console;
  // Every line but those of the statuses of the ends that come from outside.
  const auto withoutOutsideEnds = [](const std::string& text) {
    std::string kept;
    for (std::size_t at = 0, end; at < text.size(); at = end) {
      end = std::min(text.find('\n', at), text.size() - 1) + 1;
      const std::string line = text.substr(at, end - at);
      const bool outside = line.size() > 7 && line.compare(5, 2, "  ") == 0 &&
                           std::string_view("129 130 131 143").find(line.substr(2, 3)) !=
                               std::string_view::npos;
      if (!outside) kept += line;
    }
    return kept;
  };
  EXPECT_EQ(withoutOutsideEnds(windows), withoutOutsideEnds(linux));
  for (const char* line : {"  129  コンソール ウィンドウを閉じた、または入力が終わった\n"
                           "  130  Ctrl+C か Ctrl+Break で中断した\n"
                           "  143  ログオフかシャットダウンで終了した\n",
                           "  129  the console window was closed, or the input ended\n"
                           "  130  interrupted by Ctrl+C or Ctrl+Break\n"
                           "  143  ended by a log-off or shut-down\n"}) {
    EXPECT_NE(windows.find(line), std::string::npos) << windows;
  }
  for (const char* word : {"SIGTERM", "SIGQUIT", "端末", "terminal", "131"}) {
    EXPECT_EQ(windows.find(word), std::string::npos) << word;
  }
}

// The README in the zip, Japanese first: every exit status kuwake.exe names, and what an
// office meets that a Linux terminal does not.
TEST(WindowsProgramInOffice, ZipReadmeCoversTheStatusesAndWhatAnOfficeMeets) {
  TempFolder folder;
  const std::string readme = readBytes(unzipPackage(folder) / "README.txt");
  const std::size_t english = readme.find("【English】");
  ASSERT_NE(english, std::string::npos);
  ASSERT_LT(readme.find("【日本語】"), english);
  const std::string japanese = readme.substr(0, english);

  const std::string help = runOnCopy(example(), "", true, "C.UTF-8", {"--help"}).console;
  const std::size_t statuses = help.find("終了ステータス:\n");
  ASSERT_NE(statuses, std::string::npos);
  int named = 0;
  for (std::size_t at = statuses + std::string("終了ステータス:\n").size();
       help.compare(at, 2, "  ") == 0; at = help.find('\n', at) + 1, ++named) {
    const std::string status = help.substr(at + 2, help.find(' ', at + 2) - at - 2);
    EXPECT_NE(japanese.find("\r\n  " + status + " "), std::string::npos) << status;
    EXPECT_NE(readme.find(" " + status + " ", english), std::string::npos) << status;
  }
  EXPECT_EQ(named, 8);
  for (const char* topic : {"「詳細情報」を押し、「実行」", ".\\kuwake.exe", "ドロップ", "*.csv",
                            "「パスのコピー」", "UTF-8", "UTF-16", "C:\\Users\\taro.yamada"}) {
    EXPECT_NE(japanese.find(topic), std::string::npos) << topic;
  }
}

}  // namespace
}  // namespace kuwake::testing
