/*
 * Draws pseudo-random town names from fixed word lists and builds a conversion table from them,
 * then address records that point back at that table. makeBenchTable has to run first, since
 * RecordMaker picks its towns from the finished table's known and unknown lists. Table and records
 * use separately seeded engines. Within one engine the order of draws is part of the result: an
 * added, dropped or moved draw changes what is generated after it.
 */
#include "bench_data.h"

#include <array>
#include <set>
#include <string_view>

#include "ward/town_variants.h"

namespace kuwake::bench {
namespace {

// The literals are CP932: this file is compiled with -fexec-charset=CP932.
constexpr std::array<std::string_view, 64> kTownCharacters = {
    "北", "南", "東", "西", "中", "上", "下", "大", "小", "新", "高", "浜", "寺", "山", "田", "川",
    "原", "野", "池", "台", "丘", "森", "松", "竹", "梅", "桜", "石", "金", "鳳", "舟", "宮", "本",
    "若", "月", "白", "青", "赤", "黒", "堀", "深", "井", "沢", "島", "津", "岡", "木", "草", "菅",
    "榎", "向", "陵", "香", "錦", "綾", "庄", "清", "水", "園", "宿", "院", "福", "家", "城", "泉"};
// 町 stands twice so that it is drawn two times in five.
constexpr std::array<std::string_view, 5> kTownEndings = {"町", "町", "台", "通", ""};
constexpr std::array<std::string_view, 7> kSections = {
    ";堺区", ";中区", ";東区", ";西区", ";南区", ";北区", ";美原区"};
constexpr std::array<std::string_view, 7> kWards = {"堺区", "中区", "東区", "西区",
                                                    "南区", "北区", "美原区"};
constexpr std::array<std::string_view, 20> kFamilyNames = {
    "山田", "佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "中村", "小林", "加藤",
    "吉田", "山本", "松本", "井上", "木村", "林",   "清水", "山口", "森",   "池田"};
constexpr std::array<std::string_view, 16> kGivenNames = {
    "太郎", "花子", "一郎", "美咲", "健二", "直子", "誠",   "由美",
    "修",   "恵",   "拓也", "さくら", "大輔", "陽子", "翔", "真理子"};
constexpr std::array<std::string_view, 10> kOtherCities = {
    "大阪府大阪市北区", "大阪府大阪市中央区", "大阪府和泉市",   "大阪府岸和田市",
    "大阪府高石市",     "大阪府松原市",       "大阪府羽曳野市", "大阪府富田林市",
    "京都府京都市左京区", "兵庫県神戸市中央区"};
constexpr std::array<std::string_view, 10> kHalfDigits = {"0", "1", "2", "3", "4",
                                                          "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 10> kFullDigits = {"０", "１", "２", "３", "４",
                                                          "５", "６", "７", "８", "９"};

// Takes the remainder of the raw engine output because the C++ standard fixes the numbers of
// mt19937_64 but not those of its distributions. The list must not be empty, as its size is the
// divisor, and must outlive the returned view.
template <typename Words>
std::string_view pick(std::mt19937_64& random, const Words& words) {
  return words[random() % words.size()];
}

bool chance(std::mt19937_64& random, unsigned percent) { return random() % 100 < percent; }

std::string makeTownName(std::mt19937_64& random) {
  std::string town;
  // Two to four characters, so whatever is inserted at k == 1 has one on either side.
  const std::size_t characters = 2 + random() % 3;
  for (std::size_t k = 0; k < characters; ++k) {
    // ヶ and 之 stand only inside a town, as in real names.
    if (k == 1 && chance(random, 6)) town += "ヶ";
    if (k == 1 && chance(random, 3)) town += "之";
    town += pick(random, kTownCharacters);
  }
  town += pick(random, kTownEndings);
  return town;
}

// Puts each digit in front of the earlier ones, whole, because a full-width digit is two bytes.
// width is only a minimum: 7 at width 2 gives 07, while 300 at width 1 gives 300.
void appendNumber(std::string& text, std::uint64_t value, std::size_t width,
                  const std::array<std::string_view, 10>& digits) {
  std::string reversed;
  for (std::size_t k = 0; k < width || value != 0; ++k) {
    reversed.insert(0, digits[value % 10]);
    value /= 10;
  }
  text += reversed;
}

}  // namespace

BenchTable makeBenchTable(std::size_t entries, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  BenchTable table;
  std::set<std::string> used;  // every town and variant named so far, in or out of the table
  std::vector<std::vector<std::string>> sections(kSections.size());
  while (table.entries < entries) {
    std::string town = makeTownName(random);
    const std::vector<std::string> variants = ward::foldVariants(town);
    // A town that would overshoot is dropped and another drawn: with 559 of 560 entries filled,
    // only a town without variants still fits.
    if (used.count(town) != 0 || table.entries + 1 + variants.size() > entries) continue;
    used.insert(town);
    used.insert(variants.begin(), variants.end());
    table.entries += 1 + variants.size();
    // The index is the number of towns before this one, so towns go round the seven sections and
    // the eighth is back in the first. The copy must precede the move below.
    sections[table.towns.size() % sections.size()].push_back(town);
    table.towns.push_back(std::move(town));
  }
  // Checking against used keeps out the table's towns, their variants and repeats.
  while (table.unknownTowns.size() < 50) {
    std::string town = makeTownName(random);
    if (used.insert(town).second) table.unknownTowns.push_back(std::move(town));
  }
  for (std::size_t s = 0; s < sections.size(); ++s) {
    table.fileBytes.append(kSections[s]).append("\r\n");
    for (const std::string& town : sections[s]) table.fileBytes.append(town).append("\r\n");
  }
  return table;
}

// Only a reference to the table is kept, so the table must outlive the maker.
RecordMaker::RecordMaker(const BenchTable& table, std::uint64_t seed)
    : table_(table), random_(seed) {}

void RecordMaker::next(std::string& record) {
  record.clear();
  appendNumber(record, ++number_, 7, kHalfDigits);
  record.append(",").append(pick(random_, kFamilyNames)).append(" ");
  record.append(pick(random_, kGivenNames)).append(",5");
  // Completes the postcode begun with 5: draws of 7 and 42 give 507-0042.
  appendNumber(record, random_() % 100, 2, kHalfDigits);
  record.append("-");
  appendNumber(record, random_() % 10000, 4, kHalfDigits);
  record.append(",");
  if (!chance(random_, 50)) {
    // A table town under another city, so the town alone does not mark an address in 堺市.
    record.append(pick(random_, kOtherCities)).append(pick(random_, table_.towns));
    appendLot(record);
    return;
  }
  if (chance(random_, 80)) record.append("大阪府");
  appendSakaiAddress(record, !chance(random_, 10));
  if (chance(random_, 8)) {
    record.append(" 旧住所 ");
    appendSakaiAddress(record, true);
  }
}

void RecordMaker::nextLong(std::string& record, std::size_t maxBytes) {
  record.clear();
  std::string address;
  for (;;) {
    address.clear();
    appendSakaiAddress(address, true);
    address.append(",");
    // The address that no longer fits is discarded whole, so a small maxBytes can leave the record
    // empty.
    if (record.size() + address.size() > maxBytes) return;
    record += address;
  }
}

void RecordMaker::appendSakaiAddress(std::string& record, bool knownTown) {
  record.append("堺市");
  // The ward is drawn independently of the section that lists the town, so the two may differ.
  if (chance(random_, 5)) record.append(pick(random_, kWards));
  record.append(pick(random_, knownTown ? table_.towns : table_.unknownTowns));
  appendLot(record);
}

void RecordMaker::appendLot(std::string& record) {
  if (chance(random_, 5)) return;
  // Applies to the 95% that have a lot, so about 19% of addresses get the full-width form, such as
  // ３丁１２番地, and 76% the form 3丁12-5.
  if (chance(random_, 20)) {
    appendNumber(record, 1 + random_() % 9, 1, kFullDigits);
    record.append("丁");
    appendNumber(record, 1 + random_() % 300, 1, kFullDigits);
    record.append("番地");
    return;
  }
  appendNumber(record, 1 + random_() % 9, 1, kHalfDigits);
  record.append("丁");
  appendNumber(record, 1 + random_() % 30, 1, kHalfDigits);
  record.append("-");
  appendNumber(record, 1 + random_() % 40, 1, kHalfDigits);
}

}  // namespace kuwake::bench
