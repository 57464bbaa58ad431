// kuwake_table_maker as an operator runs it: the shipped table is exactly what the shipped
// data makes, a small KEN_ALL-layout file shows which rows become towns and where split
// towns go, and bad input or a failed write leaves no table behind.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/temp_folder.h"
#include "tools/table_maker_program.h"

namespace kuwake::testing {
namespace {

const std::filesystem::path kSourceDir = KUWAKE_SOURCE_DIR;

// One row in the KEN_ALL.CSV layout, UTF-8; kana columns and flags as the real file has them.
std::string kenAllRow(std::string_view city, std::string_view town) {
  return R"(27141,"590  ","5900001","ｵｵｻｶﾌ","ｻｶｲｼ","ｶﾅ","大阪府",")" + std::string(city) +
         R"(",")" + std::string(town) + "\",0,0,0,0,0,0\r\n";
}

TEST(TableMaker, ShippedTableIsWhatTheShippedDataMakes) {
  TempFolder folder;
  const std::string data = (kSourceDir / "data/ken_all_sakai.csv").string();
  const std::string shipped = readBytes(kSourceDir / "example" / u8"変換テーブル.DAT");

  const TableMakerResult toStandardOutput = runTableMaker(folder, {data});
  EXPECT_EQ(toStandardOutput.exitStatus, 0);
  EXPECT_EQ(toStandardOutput.errors, "");
  EXPECT_EQ(toStandardOutput.output, shipped);

  const std::string outputFile = (folder / "変換テーブル.DAT").string();
  const TableMakerResult toFile = runTableMaker(folder, {data, outputFile});
  EXPECT_EQ(toFile.exitStatus, 0);
  EXPECT_EQ(toFile.output, "");
  EXPECT_EQ(readBytes(outputFile), shipped);
}

TEST(TableMaker, WritesEachTownOnceInTheSectionOfItsWard) {
  TempFolder folder;
  // Rows out of ward order; split towns under both their wards, as KEN_ALL lists them.
  const std::string fixture =
      kenAllRow("堺市堺区", "以下に掲載がない場合") + kenAllRow("堺市堺区", "遠里小野町") +
      kenAllRow("堺市堺区", "香ヶ丘町") + kenAllRow("堺市堺区", "大仙町（次のビルを除く）") +
      kenAllRow("大阪市北区", "梅田") + kenAllRow("京都市中京区", "堺町") +
      kenAllRow("堺市堺区", "大仙町（地階・階層不明）") +
      kenAllRow("堺市堺区", "大浜北町(1,2丁)") + kenAllRow("堺市堺区", "香ヶ丘町") +
      kenAllRow("堺市北区", "東上野芝町") + kenAllRow("堺市北区", "百舌鳥赤畑町") +
      kenAllRow("堺市堺区", "東上野芝町") + kenAllRow("堺市南区", "三原台") +
      kenAllRow("堺市南区", "太平寺") + kenAllRow("堺市南区", "小代") +
      kenAllRow("堺市西区", "八田寺町") + kenAllRow("堺市西区", "小代") +
      kenAllRow("堺市西区", "太平寺") +
      // A note that runs on over the next row, which names no town of its own.
      kenAllRow("堺市西区", "浜寺船尾町東（１～３丁、") + kenAllRow("堺市西区", "５丁）") +
      kenAllRow("堺市中区", "八田寺町") + kenAllRow("堺市美原区", "以下に掲載がない場合") +
      kenAllRow("堺市美原区", "黒山");
  writeBytes(folder / "fixture.csv", cp932(fixture));

  const TableMakerResult result = runTableMaker(folder, {(folder / "fixture.csv").string()});

  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.errors, "");
  // 八田寺町 and 小代 leave 西区 and 太平寺 leaves 南区 to their rules; the rules share out
  // both wards of 東上野芝町, so it stays in the first, 堺区.
  EXPECT_EQ(utf8(result.output),
            ";堺区\r\n遠里小野町\r\n香ヶ丘町\r\n大仙町\r\n大浜北町\r\n東上野芝町\r\n"
            ";中区\r\n八田寺町\r\n"
            ";東区\r\n"
            ";西区\r\n太平寺\r\n浜寺船尾町東\r\n"
            ";南区\r\n三原台\r\n小代\r\n"
            ";北区\r\n百舌鳥赤畑町\r\n"
            ";美原区\r\n黒山\r\n");
}

TEST(TableMaker, RejectsInputThatIsNoKenAllFileAndWritesNothing) {
  const std::string goodRow = kenAllRow("堺市堺区", "遠里小野町");
  struct Case {
    std::string name;
    std::string content;  // UTF-8; none: the file is missing
    std::string message;  // after "kuwake_table_maker: <input path>"
  };
  const std::vector<Case> cases = {
      {"too few columns", goodRow + "27141,\"590  \",\"5900002\"\r\n",
       ":2: expected 15 columns, the row has 3"},
      {"unquoted comma in a note",
       goodRow + R"(27141,"590  ","5900002","ｶﾅ","ｶﾅ","ｶﾅ","大阪府","堺市堺区",砂道町(1,2丁),0,0,0,0,0,0)"
                 "\r\n",
       ":2: expected 15 columns, the row has 16"},
      {"quote left open", "27141,\"590  \",\"5900001\r\n", ":1: a quoted field is not closed"},
      {"text after a quote", R"(27141,"590"x,"5900001")" "\r\n", ":1: text follows a closing quote"},
      {"an empty line", goodRow + "\r\n" + goodRow, ":2: expected 15 columns, the row has 1"},
      {"a ward the city does not have", goodRow + kenAllRow("堺市湊区", "湊町"),
       ":2: the city column names no ward of the city"},
      {"no row of the city", kenAllRow("大阪市北区", "梅田"), ": no town of the city"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string input = (folder / "KEN_ALL.CSV").string();
    const std::string output = (folder / "変換テーブル.DAT").string();
    writeBytes(input, cp932(c.content));

    const TableMakerResult result = runTableMaker(folder, {input, output});

    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.errors, "kuwake_table_maker: " + input + c.message + "\n");
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

TEST(TableMaker, ReportsAMissingInputAndWrongArguments) {
  TempFolder folder;
  const std::string missing = (folder / "KEN_ALL.CSV").string();

  const TableMakerResult result = runTableMaker(folder, {missing});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors,
            "kuwake_table_maker: cannot open " + missing + ": No such file or directory\n");
  EXPECT_EQ(result.output, "");

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"a", "b", "c"}}) {
    const TableMakerResult usage = runTableMaker(folder, arguments);
    EXPECT_EQ(usage.exitStatus, 2);
    EXPECT_EQ(usage.errors, "usage: kuwake_table_maker KEN_ALL.CSV [OUTPUT_FILE]\n");
  }
}

TEST(TableMaker, RemovesATableItCouldNotWriteWhole) {
  TempFolder folder;
  const std::string output = (folder / "変換テーブル.DAT").string();
  writeBytes(output, "an older table");

  const TableMakerResult result = runTableMaker(
      folder, {(kSourceDir / "data/ken_all_sakai.csv").string(), output}, 1000);

  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.errors, "kuwake_table_maker: cannot write " + output + ": File too large\n");
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace kuwake::testing
