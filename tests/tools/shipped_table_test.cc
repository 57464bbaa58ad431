// The shipped conversion table at work in the real program: every town of the data file
// gets its ward, and the example folder converts as its README describes.
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/cp932.h"
#include "support/example_files.h"
#include "support/kuwake_folder.h"
#include "support/screen_texts.h"

namespace kuwake::testing {
namespace {

const std::filesystem::path kSourceDir = KUWAKE_SOURCE_DIR;

struct DataTown {
  std::string town;
  std::vector<std::string> wards;  // in the order the data file lists them
};

// The towns of data/ken_all_sakai.csv (UTF-8), each once, in the order of the file. Its
// fields hold no comma, so a plain split reads it.
std::vector<DataTown> dataTowns() {
  std::vector<DataTown> towns;
  const std::string text = utf8(readBytes(kSourceDir / "data/ken_all_sakai.csv"));
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    std::vector<std::string> fields;
    for (std::size_t from = 0;;) {
      const std::size_t comma = line.find(',', from);
      std::string field = line.substr(from, comma - from);
      std::erase(field, '"');
      fields.push_back(field);
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    const std::string ward = fields.at(7).substr(std::string_view("堺市").size());
    const std::string& town = fields.at(8);
    if (town == "以下に掲載がない場合") continue;
    auto known = std::find_if(towns.begin(), towns.end(),
                              [&](const DataTown& listed) { return listed.town == town; });
    if (known == towns.end()) known = towns.insert(towns.end(), DataTown{town, {}});
    known->wards.push_back(ward);
  }
  return towns;
}

TEST(ShippedTable, GivesEveryTownOfTheDataItsWard) {
  // A split town without lot numbers its rules name goes to its default ward; lot 1 of
  // 東上野芝町 lies in 堺区 by its rule.
  const std::map<std::string, std::string> kSplitTownWard = {
      {"八田寺町", "中区"}, {"小代", "南区"}, {"太平寺", "西区"}, {"東上野芝町", "堺区"}};
  std::string source;
  std::string expected;
  for (const DataTown& town : dataTowns()) {
    std::string ward = town.wards.front();
    if (town.wards.size() > 1) {
      ASSERT_TRUE(kSplitTownWard.contains(town.town)) << "split town not expected: " << town.town;
      ward = kSplitTownWard.at(town.town);
    }
    source += "堺市" + town.town + "1-1\r\n";
    expected += "堺市" + ward + town.town + "1-1\r\n";
  }
  KuwakeFolder folder;
  writeBytes(folder / "変換テーブル.DAT", readBytes(exampleFolder() / u8"変換テーブル.DAT"));
  folder.writeText("全町.csv", source);

  const ProgramResult result = folder.run("1\n全町.csv\n\n");

  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(folder.readText("全町_NEW.csv"), expected + "\x1A");
  EXPECT_EQ(readBytes(folder / "全町_x.csv"), "\x1A");
}

TEST(ShippedTable, ConvertsTheExampleFolderThroughItsList) {
  KuwakeFolder folder;
  copyExampleFiles(folder.path());

  const ProgramResult result = folder.run("9\n一覧.txt\n\n");

  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.output, kModePrompt + "ファイル名一覧ファイル名=住所録.csv 変換中..\n"
                                         "変換できなかった地名があります。\n"
                                         "住所録_x.csvを見てください。\n"
                                         "取引先.csv 変換中\n"
                                         "変換終了。\n何かキーを押してください\n");
  // Three already carry their ward; four name towns no table knows.
  EXPECT_EQ(folder.readText("住所録_x.csv"),
            "1034,村上 健,590-0077,大阪府堺市堺区中瓦町2丁3-14\r\n"
            "1035,遠藤 千尋,599-8236,大阪府堺市中区深井沢町3290\r\n"
            "1036,青木 大樹,587-0042,大阪府堺市美原区木材通1-11\r\n"
            "1041,三浦 裕子,590-0035,大阪府堺市大仙陵町7-1\r\n"
            "1042,藤井 達也,599-8111,大阪府堺市日置荘北町二丁2-5\r\n"
            "1055,上田 陽,591-8022,大阪府堺市金岡1丁23-4\r\n"
            "1056,森田 彩,599-8236,大阪府堺市中もず1丁目2-3\r\n\x1A");
  EXPECT_EQ(readBytes(folder / "取引先_x.csv"), "\x1A");
  const std::string converted = folder.readText("取引先_NEW.csv");
  EXPECT_NE(converted.find("大阪府堺市美原区丹上80-3\r\n"), std::string::npos);
  EXPECT_NE(converted.find("大阪府岸和田市宮本町10-5\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kuwake::testing
