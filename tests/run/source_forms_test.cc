// Sources in the forms files have today, through the real program: UTF-8 with and without
// a byte-order mark, LF line ends, and UTF-16, which is refused. Each converts exactly as
// its CP932 CR LF form does, and its outputs come back in its own form.
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "services/text/cp932_unicode.h"
#include "support/cp932.h"
#include "support/kuwake_folder.h"
#include "support/report_files.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

using std::string_literals::operator""s;

const std::filesystem::path kExampleDir = std::filesystem::path(KUWAKE_SOURCE_DIR) / "example";

struct Form {
  const char* what;
  bool utf8;
  bool byteOrderMark;
  bool lf;
  bool endMark;     // the file ends with 0x1A
  const char* notice;  // the console line before the progress line, empty for none
};

const Form kForms[] = {
    {"CP932 LF", false, false, true, false, "Shift_JIS・LF 改行として変換します\n"},
    {"CP932 LF ending in 0x1A", false, false, true, true, "Shift_JIS・LF 改行として変換します\n"},
    {"UTF-8 CR LF", true, false, false, false, "UTF-8・CR LF 改行として変換します\n"},
    {"UTF-8 with mark CR LF", true, true, false, false,
     "UTF-8（BOM 付き）・CR LF 改行として変換します\n"},
    {"UTF-8 LF", true, false, true, false, "UTF-8・LF 改行として変換します\n"},
    {"UTF-8 with mark LF ending in 0x1A", true, true, true, true,
     "UTF-8（BOM 付き）・LF 改行として変換します\n"},
};

// CP932 CR LF file bytes (with or without a final 0x1A) in another form.
std::string inForm(std::string_view cp932CrLf, const Form& form) {
  std::string text(cp932CrLf);
  if (text.ends_with('\x1A')) text.pop_back();
  if (form.utf8) text = utf8(text);
  if (form.lf) {
    std::string lf;
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text.compare(k, 2, "\r\n") != 0) lf.push_back(text[k]);
    }
    text = lf;
  }
  if (form.byteOrderMark) text = "\xEF\xBB\xBF" + text;
  if (form.endMark) text.push_back('\x1A');
  return text;
}

struct Outcome {
  ProgramResult result;
  std::string converted;
  std::string rejected;
  std::string report;
};

Outcome convertInFolder(const std::string& sourceBytes, const std::string& table) {
  KuwakeFolder folder;
  writeBytes(folder / "変換テーブル.DAT", table);
  writeBytes(folder / "住所録.csv", sourceBytes);
  Outcome outcome{folder.run("1\n住所録.csv\n\n"), readBytes(folder / "住所録_NEW.csv"),
                  readBytes(folder / "住所録_x.csv"), singleReportBytes(folder.path())};
  EXPECT_EQ(readBytes(folder / "住所録.csv"), sourceBytes) << "the source is never changed";
  return outcome;
}

// The example's address list in every form: the outputs are the CP932 CR LF outputs in that
// form, the report and the console (but for the form's line) are the same.
TEST(SourceForms, TheExampleConvertsInEveryFormAsInCp932) {
  const std::string table = readBytes(kExampleDir / "変換テーブル.DAT");
  const std::string source = readBytes(kExampleDir / "住所録.csv");
  const Outcome classic = convertInFolder(source, table);
  ASSERT_EQ(classic.result.exitStatus, 0);
  ASSERT_NE(classic.rejected, "\x1A");
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.what);
    const Outcome outcome = convertInFolder(inForm(source, form), table);
    EXPECT_EQ(outcome.result.exitStatus, 0);
    std::string console = classic.result.output;
    console.insert(console.find("住所録.csv 変換中"), form.notice);
    EXPECT_EQ(outcome.result.output, console);
    EXPECT_EQ(outcome.converted, inForm(classic.converted, form));
    EXPECT_EQ(outcome.rejected, inForm(classic.rejected, form));
    EXPECT_EQ(outcome.report, classic.report);
  }
}

// The example's table saved by today's editors, in every form a source may have: the
// example converts exactly as with the CP932 CR LF table. A UTF-16 table stops the program
// before the prompt with a report that says what to do.
TEST(SourceForms, TablesInEveryFormConvertAsTheCp932Table) {
  const std::string table = readBytes(kExampleDir / "変換テーブル.DAT");
  const std::string source = readBytes(kExampleDir / "住所録.csv");
  const Outcome classic = convertInFolder(source, table);
  ASSERT_EQ(classic.result.exitStatus, 0);
  ASSERT_NE(utf8(classic.report).find("変換データ  45 "), std::string::npos) << utf8(classic.report);
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.what);
    const Outcome outcome = convertInFolder(source, inForm(table, form));
    EXPECT_EQ(outcome.result.exitStatus, 0);
    EXPECT_EQ(outcome.result.output, classic.result.output);
    EXPECT_EQ(outcome.converted, classic.converted);
    EXPECT_EQ(outcome.rejected, classic.rejected);
    EXPECT_EQ(outcome.report, classic.report);
  }
  for (const std::string& utf16 : {"\xFF\xFE;\0\r\0\n\0"s, "\xFE\xFF\0;\0\r\0\n"s}) {
    KuwakeFolder folder;
    writeBytes(folder / "変換テーブル.DAT", utf16);
    const ProgramResult result = folder.run("1\n");
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.output,
              "\nKUWAKE [110行]:エラー[13]\nUTF-16 のファイルか、Shift_JIS にない文字があります。"
              "UTF-8 か Shift_JIS で保存し直してください: 変換テーブル.DAT" + kPressAnyKey);
    EXPECT_TRUE(reportFilesIn(folder.path()).empty());
  }
}

struct RecordCase {
  const char* what;
  std::string record;     // UTF-8
  std::string converted;  // the record in the converted file
  bool rejected;
};

// Characters outside CP932 around and inside the town, the wave dash U+301C that CP932
// would bring back as U+FF5E, and bytes that are not UTF-8 in a file with the mark.
TEST(SourceForms, Utf8RecordsKeepEveryByteTheConversionDoesNotChange) {
  const RecordCase cases[] = {
      {"outside CP932 around the town", "𠮷野,堺市鳳東町3,😀", "𠮷野,堺市西区鳳東町3,😀", false},
      {"outside CP932 inside the town", "堺市鳳𠮷東町3", "堺市鳳𠮷東町3", true},
      {"outside CP932 right after 堺市", "堺市😀鳳東町3", "堺市😀鳳東町3", true},
      {"wave dash U+301C stays", "〜堺市鳳東町3〜", "〜堺市西区鳳東町3〜", false},
      {"美原町", "堺市美原町黒山1", "堺市美原区黒山1", false},
      {"two cities, the second unknown", "堺市黒山1 堺市𠮷", "堺市美原区黒山1 堺市𠮷", false},
      {"a ward already there", "堺市北区百舌鳥赤畑町1", "堺市北区百舌鳥赤畑町1", true},
      {"not UTF-8 before the city", "\xFF\xC0,堺市鳳東町3", "\xFF\xC0,堺市西区鳳東町3", false},
      {"not UTF-8 in the town", "堺市鳳\xE6\x9D東町3", "堺市鳳\xE6\x9D東町3", true},
      {"no city", "大阪市北区梅田1\xFF", "大阪市北区梅田1\xFF", false},
  };
  std::string source = "\xEF\xBB\xBF";
  std::string converted = source;
  std::string rejected = source;
  for (const RecordCase& c : cases) {
    source += c.record + "\r\n";
    converted += c.converted + "\r\n";
    if (c.rejected) rejected += c.record + "\r\n";
  }
  const Outcome outcome = convertInFolder(source, cp932(std::string(kSmallTable)));
  EXPECT_EQ(outcome.result.exitStatus, 0);
  EXPECT_EQ(outcome.converted, converted);
  EXPECT_EQ(outcome.rejected, rejected);
  EXPECT_EQ(utf8(outcome.report), "\r\n住所録.csvを変換しました。\r\n\r\nデータ総数  10 \r\n"
                                  "変換データ  5 \r\n変換できなかったデータ  4 \r\n\x1A");
}

struct FileCase {
  const char* what;
  std::string source;
  std::string notice;
  std::string converted;
  std::string rejected;
};

TEST(SourceForms, SmallAndBorderlineFiles) {
  const std::string city = cp932("堺市鳳東町3");
  const std::string ward = cp932("堺市西区鳳東町3");
  // With "x\n" before it, the 32,768 bytes the line end is decided by.
  const std::string pastSample(32766, 'a');
  const FileCase cases[] = {
      {"one byte", "a", "", "a\r\n\x1A", "\x1A"},
      {"one LF", "\n", "Shift_JIS・LF 改行として変換します\n", "\n", ""},
      {"one CR", "\r", "", "\r\n\x1A", "\x1A"},
      // An in-cell LF of a CR LF file comes first; the CR after it keeps the CR LF reading.
      {"CP932 with an in-cell LF first", "x\n" + city + "\r\n" + city + "\r\n", "",
       "x\n" + ward + "\r\n" + ward + "\r\n\x1A", "\x1A"},
      {"the first CR beyond 32,768 bytes", "x\n" + pastSample + "\r\n" + city + "\n",
       "Shift_JIS・LF 改行として変換します\n", "x\n" + pastSample + "\r\n" + ward + "\n", ""},
      // Not UTF-8 from start to end: CP932, and its UTF-8 堺市 is no 堺市.
      {"UTF-8 without a mark but one bad byte", "堺市鳳東町3\r\n\xFF\r\n", "",
       "堺市鳳東町3\r\n\xFF\r\n\x1A", "\x1A"},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome outcome = convertInFolder(c.source, cp932(std::string(kSmallTable)));
    EXPECT_EQ(outcome.result.exitStatus, 0);
    EXPECT_EQ(outcome.result.output,
              kModePrompt + "変換元ファイル名=" + c.notice + "住所録.csv 変換中\n" + kClosing);
    EXPECT_EQ(outcome.converted, c.converted);
    EXPECT_EQ(outcome.rejected, c.rejected);
  }
}

// A file without a byte-order mark whose first 256 KiB and more are UTF-8, and whose last
// line is not: it is CP932, so its UTF-8 堺市 are no 堺市 and its CP932 one is converted,
// with the outputs and the counts of CP932; the console says that it starts over.
TEST(SourceForms, AUtf8StartThatBreaksLaterIsConvertedAgainAsCp932) {
  constexpr int kUtf8Lines = 30000;
  std::string source;
  for (int i = 0; i < kUtf8Lines; ++i) source += "堺市鳳東町3\r\n";
  const std::string utf8Part = source;
  source += cp932("堺市鳳東町3") + "\r\n";
  const Outcome outcome = convertInFolder(source, cp932(std::string(kSmallTable)));
  EXPECT_EQ(outcome.result.exitStatus, 0);
  EXPECT_EQ(outcome.converted, utf8Part + cp932("堺市西区鳳東町3") + "\r\n\x1A");
  EXPECT_EQ(outcome.rejected, "\x1A");
  const std::string& console = outcome.result.output;
  EXPECT_TRUE(console.starts_with(kModePrompt + "変換元ファイル名=" +
                                  "UTF-8・CR LF 改行として変換します\n住所録.csv 変換中"));
  EXPECT_TRUE(console.ends_with(
      "\n途中に UTF-8 でないバイトがあったので、最初から Shift_JIS・CR LF 改行として変換し直します\n"
      "住所録.csv 変換中" + std::string((kUtf8Lines + 1) / 20, '.') + "\n" + kClosing))
      << console.substr(console.size() - 300);
  EXPECT_NE(outcome.report.find(cp932("データ総数  30001 \r\n変換データ  1 \r\n"
                                      "変換できなかったデータ  0 \r\n")),
            std::string::npos);
}

void removeReports(const KuwakeFolder& folder) {
  for (const std::filesystem::path& report : reportFilesIn(folder.path())) {
    std::filesystem::remove(report);
  }
}

// A full disk cuts an output back to whole records, as for CP932 CR LF; here whole LF
// lines after the byte-order mark, and no closing mark, which the source does not have.
TEST(SourceForms, FullDiskKeepsWholeLinesOfTheForm) {
  KuwakeFolder folder;
  std::string source = "\xEF\xBB\xBF";
  std::string converted = source;
  for (int i = 0; i < 20000; ++i) {
    source += "堺市黒山" + std::to_string(i) + "\n";
    converted += "堺市美原区黒山" + std::to_string(i) + "\n";
  }
  writeBytes(folder / "a.csv", source);
  ProgramOptions options;
  options.fileSizeLimit = 64 * 1024;
  const ProgramResult result = folder.run("1\na.csv\n\n", options);
  EXPECT_EQ(result.exitStatus, 2);
  const std::string written = readBytes(folder / "a_NEW.csv");
  EXPECT_TRUE(written.ends_with("\n")) << written.substr(written.size() - 20);
  EXPECT_GT(written.size(), 64u * 1024 - 30);
  EXPECT_EQ(written, converted.substr(0, written.size()));
}

const std::string kUtf16Refusal =
    " は UTF-16 のファイルなので変換しません。UTF-8 か Shift_JIS で保存し直してください。\n";

// Excel's "Unicode テキスト": nothing is written for it, and a list goes on after it.
TEST(SourceForms, Utf16IsRefusedAndTheListGoesOn) {
  KuwakeFolder folder;
  folder.writeText("a.csv", "堺市鳳東町3\r\n");
  writeBytes(folder / "u.csv", "\xFF\xFE" "a\0\r\0\n\0"s);
  writeBytes(folder / "v.csv", "\xFE\xFF\0a\0\r\0\n"s);
  folder.writeText("list.txt", "u.csv\r\na.csv\r\nv.csv\r\n");
  const ProgramResult result = folder.run("9\nlist.txt\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "ファイル名一覧ファイル名=u.csv" + kUtf16Refusal +
                               "a.csv 変換中\nv.csv" + kUtf16Refusal + kClosing);
  for (const char* name : {"u_NEW.csv", "u_x.csv", "v_NEW.csv", "v_x.csv"}) {
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_EQ(folder.readText("a_NEW.csv"), "堺市西区鳳東町3\r\n\x1A");
  EXPECT_EQ(utf8(singleReportBytes(folder.path())),
            "\r\na.csvを変換しました。\r\n\r\nデータ総数  1 \r\n変換データ  1 \r\n"
            "変換できなかったデータ  0 \r\n\x1A");

  // A batch says it on standard error, as it says a missing source, and ends with status 3.
  removeReports(folder);  // a second execution within the second would meet the first's name
  ProgramOptions options;
  options.arguments = {"u.csv", "a.csv"};
  options.captureErrors = true;
  options.keepInputOpen = true;  // a key wait would block instead of ending
  const ProgramResult batch = folder.run("", options);
  EXPECT_EQ(batch.exitStatus, 3);
  EXPECT_EQ(batch.errors, "u.csv" + kUtf16Refusal);
  EXPECT_EQ(batch.output, "a.csv 変換中\n変換終了。\n");
}

// A list in UTF-8 with the mark and LF line ends names its sources in UTF-8, and a name
// with a character CP932 lacks is error 55 (it would name another file); a list in UTF-16
// is refused like a source.
TEST(SourceForms, ListFilesInUtf8WithLfAndInUtf16) {
  KuwakeFolder folder;
  folder.writeText("住所録.csv", "堺市鳳東町3\r\n");
  folder.writeText("取引先.csv", "堺市黒山1\r\n");
  writeBytes(folder / "一覧.txt", "\xEF\xBB\xBF住所録.csv\n取引先.csv\n");
  const ProgramResult result = folder.run("9\n一覧.txt\n\n");
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output,
            kModePrompt + "ファイル名一覧ファイル名=住所録.csv 変換中\n取引先.csv 変換中\n" + kClosing);
  EXPECT_EQ(folder.readText("取引先_NEW.csv"), "堺市美原区黒山1\r\n\x1A");

  writeBytes(folder / "吉.txt", "\xEF\xBB\xBF住所録.csv\n𠮷.csv\n取引先.csv\n");
  writeBytes(folder / "𠮷.csv", "");
  removeReports(folder);
  const ProgramResult named = folder.run("9\n吉.txt\n\n");
  EXPECT_EQ(named.exitStatus, 2);
  EXPECT_EQ(named.output, kModePrompt + "ファイル名一覧ファイル名=住所録.csv 変換中\n\n"
                          "KUWAKE [320行]:エラー[55]\nファイル名が正しくないか、その名前では使えません: 〓.csv" +
                              kPressAnyKey);

  writeBytes(folder / "u.txt", "\xFF\xFE" "a\0.\0c\0s\0v\0"s);
  removeReports(folder);
  const ProgramResult refused = folder.run("9\nu.txt\n\n");
  EXPECT_EQ(refused.output, kModePrompt + "ファイル名一覧ファイル名=u.txt" + kUtf16Refusal + kClosing);
}

// Random CP932 records, converted from a CP932 CR LF file and from its UTF-8 form, give the
// same outputs, re-encoded, and the same report. The records are made of what the analysis
// reacts to (堺市, towns of every kind, wards, 美原町, separators, digits of both widths) and
// of random characters, among them the ones that make the byte search find 堺市 across
// characters: a character whose second byte is 0x8D, then 芬 and "s".
TEST(SourceForms, RandomRecordsConvertInUtf8AsInCp932) {
  const services::Cp932Unicode& tables = services::Cp932Unicode::tables();
  std::vector<std::string> characters;
  std::vector<std::string> endingIn8D;
  for (unsigned code = 0x20; code < 0x10000; ++code) {
    const std::optional<char32_t> codePoint = tables.unicodeOf(static_cast<services::Cp932Code>(code));
    if (!codePoint || tables.cp932Of(*codePoint) != code || code == 0x7F) continue;
    std::string bytes;
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    characters.push_back(bytes);
    if (code > 0xFF && (code & 0xFF) == 0x8D) endingIn8D.push_back(bytes);
  }
  std::vector<std::string> words;
  for (const char* word : {"堺市", "堺市", "堺市", "美原町", "遠里小野町", "八田寺町", "北野田",
                           "鳳東町", "三原台", "百舌鳥赤畑町", "黒山", "北区", "美原区", "中区",
                           "向ヶ丘町", " ", ",", ":", "1", "2", "11", "３", "丁目", "-", "芬s"}) {
    words.push_back(cp932(word));
  }
  std::mt19937 random(13);
  std::string source;
  for (int record = 0; record < 3000; ++record) {
    const int pieces = static_cast<int>(random() % 12);
    for (int k = 0; k < pieces; ++k) {
      const unsigned pick = random() % 10;
      if (pick < 5) {
        source += words[random() % words.size()];
      } else if (pick < 6) {
        source += endingIn8D[random() % endingIn8D.size()] + cp932("芬") + "s";
      } else {
        source += characters[random() % characters.size()];
      }
    }
    source += "\r\n";
  }
  const std::string table = cp932(std::string(kSmallTable));
  const Outcome classic = convertInFolder(source, table);
  const Form utf8Form{"UTF-8", true, false, false, false, ""};
  const Outcome inUtf8 = convertInFolder(inForm(source, utf8Form), table);
  EXPECT_EQ(inUtf8.converted, inForm(classic.converted, utf8Form));
  EXPECT_EQ(inUtf8.rejected, inForm(classic.rejected, utf8Form));
  EXPECT_EQ(inUtf8.report, classic.report);
  EXPECT_NE(classic.rejected.size(), 1U);
}

}  // namespace
}  // namespace kuwake::testing
