// The fast paths of the record loop against a plain reading of their rules, over many
// generated texts: the byte search, which tests sixteen offsets at a time for the
// pattern's first and last bytes; the present-ward test, which rules out most remainders
// by their first two bytes and looks the rest up by their first four; the town cut, which
// classes sixteen bytes at once and then bytes by a table; the split-town rules, which
// look only at the rows of the town they are asked about; the analysis, which sends most
// towns straight to the table by their first two bytes and keys them by loads from the
// record; the conversion of a UTF-8 record, which sees it as CP932 only from its first
// mark; the CP932 view of UTF-8 text, which takes kana and kanji by a shortcut and finds
// the places of edits by a walk; and the copy of a record's pieces, in fixed-width moves
// that may overlap.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run/record_conversion.h"
#include "services/text/byte_copy.h"
#include "services/text/byte_text.h"
#include "services/text/text_edit.h"
#include "services/text/cp932_unicode.h"
#include "services/text/utf8_record.h"
#include "services/text/utf8_sequence.h"
#include "support/cp932.h"
#include "ward/conversion_table.h"
#include "ward/record_analysis.h"
#include "ward/ward_names.h"
#include "ward/address_characters.h"
#include "ward/city_words.h"
#include "ward/present_ward.h"
#include "ward/split_town_rules.h"
#include "ward/town_lookup.h"

namespace kuwake {
namespace {

using testing::cp932;

// Pieces that make the search stumble: 堺市 and its halves, its bytes in other
// characters, repeats that overlap, and plain text.
const std::vector<std::string> kPieces = {
    cp932("堺市"), cp932("堺"), cp932("市"), "\x8D", "\xE4", "\x8E", "\x73", "s",
    "\x8D\xE4\x8D\xE4\x8E\x73", "\x8E\x73\x8E\x73", cp932("大阪府"), cp932("高島"), "1-2",
    ",", " ", cp932("北区"), cp932("美原町"), std::string(1, '\0')};

std::string randomText(std::mt19937& random, std::size_t pieces) {
  std::string text;
  for (std::size_t k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
  return text;
}

// The offset of the first copy of pattern that starts at or after fromOffset; an empty
// pattern is found at fromOffset; nothing is found at or beyond the text's end.
std::size_t plainFind(std::string_view text, std::string_view pattern, std::size_t fromOffset) {
  if (fromOffset >= text.size()) return services::kNotFound;
  if (pattern.empty()) return fromOffset;
  for (std::size_t offset = fromOffset; offset + pattern.size() <= text.size(); ++offset) {
    if (text.substr(offset, pattern.size()) == pattern) return offset;
  }
  return services::kNotFound;
}

TEST(FastPaths, ByteSearchAgreesWithComparingAtEveryOffset) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 20000; ++round) {
    // Up to about 140 bytes: texts shorter than a block, and texts of several blocks.
    const std::string text = randomText(random, random() % 24);
    std::string pattern;
    switch (round % 4) {
      case 0:
        pattern = std::string(ward::kCity);
        break;
      case 1:  // a piece of the text itself, so that most searches find something
        if (!text.empty()) {
          const std::size_t from = random() % text.size();
          pattern = text.substr(from, 1 + random() % 6);
        }
        break;
      default:
        pattern = randomText(random, random() % 3);
    }
    const std::size_t from = random() % (text.size() + 2);
    EXPECT_EQ(services::findOffset(text, pattern, from), plainFind(text, pattern, from))
        << "round " << round << " from " << from;
  }
}

bool plainWardPresent(std::string_view remainder) {
  return std::string_view(ward::kTwoCharacterWardNames).find(services::leftBytes(remainder, 4)) !=
             std::string_view::npos ||
         std::string_view(ward::kMiharaWard).find(services::leftBytes(remainder, 6)) !=
             std::string_view::npos;
}

// Pieces of the ward names at every byte offset, the towns that begin like them, and
// other text.
TEST(FastPaths, PresentWardTestAgreesWithSearchingTheWardNames) {
  const std::vector<std::string> pieces = {
      cp932("堺区"), cp932("中区"), cp932("東区"), cp932("西区"), cp932("南区"), cp932("北区"),
      cp932("美原区"), cp932("美原町"), cp932("区"), cp932("中"), cp932("東雲"), cp932("美原"),
      "\xE4\x8B", "\x86\x8B", "\xB4\x8B", "\xE6\x92", "\x8B", "\xE6", cp932("高島"), "1-2", ""};
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string remainder;
    for (std::size_t k = random() % 4; k > 0; --k) remainder += pieces[random() % pieces.size()];
    EXPECT_EQ(ward::wardPresentIn(remainder), plainWardPresent(remainder)) << "round " << round;
  }
}

// The town name walked character by character with the whole-character tests.
std::string_view plainTownName(std::string_view remainder) {
  std::size_t offset = 0;
  while (offset < remainder.size() && !ward::isSeparator(remainder[offset]) &&
         !ward::digitAt(remainder, offset)) {
    offset += services::characterLength(remainder, offset);
  }
  return remainder.substr(0, offset);
}

// Digits and separators of both widths, lead bytes that take a digit or a separator as
// their second byte, the first and last lead bytes of both ranges and the bytes beside
// them, and a lead byte at the very end; in remainders short and long, so that the end
// falls inside the first sixteen bytes and beyond them.
TEST(FastPaths, TownCutAgreesWithWalkingTheCharacters) {
  const std::vector<std::string> pieces = {
      cp932("三原台"), cp932("高島"), cp932("東上野芝町"), "1", "9", cp932("１"), cp932("９"),
      cp932("０"), " ", ",", ":", ";", "/", "-", "\x82", "\x82\x4F", "\x82\x4E", "\x82\x58",
      "\x82\x59", "\x81\x31", "\xE0\x2C", "\x80\x40", "\x81\x40", "\x9F\x40", "\xA0", "\xDF",
      "\xE0\x40", "\xFC\x40", "\xFD", "a", ""};
  std::mt19937 random(13);
  for (int round = 0; round < 40000; ++round) {
    std::string remainder;
    for (std::size_t k = random() % 12; k > 0; --k) remainder += pieces[random() % pieces.size()];
    EXPECT_EQ(ward::cutTownName(remainder), plainTownName(remainder)) << "round " << round;
  }
}

// The rows in table order up to the end row, each tried in turn.
std::optional<std::string_view> plainSplitTownWard(const ward::SplitTownRules& rules,
                                                   std::string_view townName,
                                                   std::string_view remainder) {
  for (const ward::SplitTownRule& row : rules.rows()) {
    if (row.townName.empty()) break;
    if (ward::matchSplitTownRule(row, townName, remainder)) return row.wardName;
  }
  return std::nullopt;
}

TEST(FastPaths, SplitTownRulesAgreeWithTryingEveryRow) {
  const ward::SplitTownRules rules = ward::builtInSplitTownRules();
  // The split towns, towns that share their length or first bytes, and numbers near the
  // rules' bounds in both widths.
  const std::vector<std::string> towns = {
      cp932("三原台"), cp932("竹城台"), cp932("太平寺"), cp932("小代"), cp932("八田寺町"),
      cp932("東上野芝町"), cp932("三原町"), cp932("太平"), cp932("東上野芝"), cp932("小代町"),
      cp932("黒山"), ""};
  const std::vector<std::string> numbers = {"2", "11", "7", "9", "17", "21", "3", "59", "4",
                                            "107", "1", "13", "18", "5", "508", "696", "728", "730", "786", "40", "292",
                                            cp932("２"), cp932("１１"), "0", "99999999999"};
  const std::vector<std::string> glue = {"-", cp932("丁目"), cp932("番"), " ", ",", ":", cp932("の")};
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    std::string remainder = towns[random() % towns.size()];
    const std::size_t count = random() % 4;
    for (std::size_t k = 0; k < count; ++k) {
      remainder += numbers[random() % numbers.size()] + glue[random() % glue.size()];
    }
    const std::string_view townName = ward::cutTownName(remainder);
    EXPECT_EQ(ward::findSplitTownWard(rules, townName, remainder),
              plainSplitTownWard(rules, townName, remainder))
        << "round " << round;
  }
}

// The entries read in order up to the first empty town.
std::optional<std::size_t> plainFirstEntry(const ward::ConversionTable& table,
                                           std::string_view town) {
  for (std::size_t number = 1; number <= table.entryCount(); ++number) {
    if (table.entry(number).town.empty()) return std::nullopt;
    if (table.entry(number).town == town) return number;
  }
  return std::nullopt;
}

// Every 堺市 taken the plain way: the present-ward search, 美原町, every split-town row in
// turn, then the table read in order; no remainder sent on by its first bytes.
std::vector<services::TextEdit> plainAnalysis(const ward::SplitTownRules& rules,
                                              const ward::ConversionTable& table,
                                              std::string_view record) {
  std::vector<services::TextEdit> edits;
  std::size_t resumeOffset = 0;
  for (std::size_t city = plainFind(record, ward::kCity, 0); city != services::kNotFound;
       city = plainFind(record, ward::kCity, city + 1)) {
    if (city < resumeOffset) continue;
    std::size_t after = city + ward::kCity.size();
    while (after < record.size() && ward::isSeparator(record[after])) ++after;
    const std::string_view remainder = record.substr(after);
    if (plainWardPresent(remainder)) {
      resumeOffset = after;
    } else if (remainder.substr(0, ward::kMiharaTown.size()) == ward::kMiharaTown) {
      edits.push_back({after, ward::kMiharaTown.size(), ward::kMiharaWard});
      resumeOffset = after + ward::kMiharaWard.size();
    } else {
      const std::string_view town = plainTownName(remainder);
      std::optional<std::string_view> wardName = plainSplitTownWard(rules, town, remainder);
      if (!wardName) {
        if (const auto number = plainFirstEntry(table, town)) {
          wardName = ward::kWardNames.wardName(table.entry(*number).wardNumber);
        }
      }
      if (wardName) {
        edits.push_back({city + ward::kCity.size(), 0, *wardName});
        resumeOffset = city + ward::kCity.size();
      } else {
        resumeOffset = city + std::max<std::size_t>(town.size(), 1);
      }
    }
  }
  return edits;
}

// Records of several 堺市 each, against a table with towns of every length the look-up keys
// tell apart, variants, wards 0 to 8 and towns behind an empty line; with the built-in
// split towns and with rows whose town is one byte, which the first two bytes of a
// remainder must not rule out.
TEST(FastPaths, AnalysisAgreesWithTryingEveryRuleInTurn) {
  const std::vector<std::string> towns = {
      cp932("鳳東町"), cp932("大美野"), cp932("百舌鳥梅町"), cp932("北ヶ丘"), cp932("東之町"),
      cp932("堺町"), cp932("浜寺石津町中"), cp932("三国ヶ丘御幸通り"), "ab", "abcd", "abcdefgh",
      "abcdefghijklmnop", "abcdefghijklmnopq", "abcdefghijklmnopqrstu", "a", "x"};
  ward::ConversionTable table;
  for (std::size_t k = 0; k < towns.size(); ++k) {
    if (k % 2 == 0) table.addLine(";");
    table.addLine(towns[k]);
    if (k == 7) table.addLine(cp932("鳳東町"));  // a later copy, in another ward
  }
  table.addLine("");
  table.addLine(cp932("深井"));  // behind the empty line, never found

  const std::vector<ward::SplitTownRule> oneByteRows = {
      {"a", 1, 5, 0, 0, 0, 0, ward::kWardNames.names[3]},
      {"x", 2, 2, 0, 0, 0, 0, ward::kWardNames.names[7]},
      {"", 0, 0, 0, 0, 0, 0, ""}};
  const std::vector<ward::SplitTownRules> rulesSets = {ward::builtInSplitTownRules(),
                                                       ward::SplitTownRules(oneByteRows)};

  const std::vector<std::string> pieces = {
      cp932("堺市"), cp932("堺市"), cp932("堺市"), " ", ",", ":", "1", "2-11-7", cp932("２"),
      cp932("丁目"), cp932("鳳東町"), cp932("大美野"), cp932("北ケ丘"), cp932("北丘"),
      cp932("東ノ町"), cp932("東町"), cp932("浜寺石津町中"), cp932("三国ヶ丘御幸通り"),
      cp932("三国ケ丘御幸通り"), "ab", "abcd", "abcdefgh", "abcdefghijklmnop",
      "abcdefghijklmnopq", "abcdefghijklmnopqrstu", "abcdefghijklmnoXq", "a", "x", "abc",
      cp932("深井"), cp932("三原台"), cp932("太平寺"), cp932("東上野芝町"), cp932("美原町"),
      cp932("北区"), cp932("美原"), cp932("区"), cp932("中"), "508", "", "1", "à",
      cp932("大阪府")};
  std::mt19937 random(23);
  std::vector<std::size_t> cities;
  std::vector<services::TextEdit> edits;
  for (const ward::SplitTownRules& rules : rulesSets) {
    const ward::RecordAnalysis analysis(ward::kWardNames, rules, table);
    for (int round = 0; round < 20000; ++round) {
      std::string record;
      for (std::size_t k = random() % 12; k > 0; --k) record += pieces[random() % pieces.size()];
      services::findCopies(record, ward::kCity, cities);
      const bool converted = analysis.convertRecord(record, cities, edits);
      const std::vector<services::TextEdit> plain = plainAnalysis(rules, table, record);
      EXPECT_EQ(edits, plain) << "round " << round;
      EXPECT_EQ(converted, !plain.empty()) << "round " << round;
    }
  }
}

// A UTF-8 text seen as CP932 character by character with the plain sequence rules: each
// well-formed sequence as its CP932 code or the stand-in, each byte that begins none as the
// stand-in; with, for each byte of the view and one past its end, where its character
// begins in the text.
struct PlainView {
  std::string cp932;
  std::vector<std::size_t> utf8Offsets;
  bool allInCp932 = true;
};

PlainView plainView(std::string_view utf8) {
  const services::Cp932Unicode& tables = services::Cp932Unicode::tables();
  PlainView view;
  for (std::size_t k = 0; k < utf8.size();) {
    const std::optional<services::Utf8Character> character = services::utf8CharacterAt(utf8, k);
    const std::optional<services::Cp932Code> code =
        character ? tables.cp932Of(character->codePoint) : std::nullopt;
    view.allInCp932 = view.allInCp932 && code.has_value();
    if (!code) {
      view.cp932 += services::kNoCp932StandIn;
    } else {
      if (*code > 0xFF) view.cp932 += static_cast<char>(*code >> 8);
      view.cp932 += static_cast<char>(*code & 0xFF);
    }
    view.utf8Offsets.resize(view.cp932.size(), k);
    k += character ? character->length : 1;
  }
  view.utf8Offsets.push_back(utf8.size());
  return view;
}

// Kana and kanji (the three-byte shortcut, and runs of five in one block test, broken by
// half-width kana or a character outside CP932 anywhere in them), the leads it leaves to
// the plain rules (E0, as in the overlong Α, ED, F0 and up), two-byte characters with a CP932 form and without, ¥ and ‾, which CP932
// writes in one byte, broken and cut sequences, characters outside CP932, and 〜, which
// CP932 reads as ～. Each round's text ends with a random piece, so that the
// sequences cut by the end are met as well.
TEST(FastPaths, Utf8ViewAgreesWithDecodingEachCharacter) {
  const std::vector<std::string> pieces = {
      "堺市", "三原台", "中百舌鳥町", "ｱｲｳｴｵ", "ア", "ｱ", "１", "〜", "－", "a", "1", ",", "×",
      "°", "¥", "‾",
      "\xC2\xA9", "\xC3\xA9",
      "\xE0\xA4\x85", "\xE0\x9F\xBF", "\xE0\x8E\x91", "\xED\x95\x9C", "\xED\xA0\x80", "\xEF\xBF\xBF",
      "\xF0\xA0\xAE\xB7", "😀", "\x80", "\xBF", "\xC0\xAF", "\xE5\xA0", "\xE5", "\xFF",
      "\xE5\x41\x80", "\xE5\xA0\x41", "\xE3\xC0\x80"};
  const std::vector<std::string> inserts = {cp932("中区"), cp932("美原区"), "", "x"};
  std::mt19937 random(23);
  services::Utf8Record record;
  std::vector<services::TextEdit> taken;
  for (int round = 0; round < 20000; ++round) {
    std::string utf8;
    for (std::size_t k = random() % 12; k > 0; --k) utf8 += pieces[random() % pieces.size()];
    const PlainView plain = plainView(utf8);
    record.assign(utf8);
    ASSERT_EQ(record.cp932(), plain.cp932) << "round " << round;
    ASSERT_EQ(record.allInCp932(), plain.allInCp932) << "round " << round;

    // Edits at random character starts of the view land where the plain offsets say.
    std::vector<std::size_t> starts;
    for (std::size_t k = 0; k < plain.cp932.size(); k += services::characterLength(plain.cp932, k)) {
      starts.push_back(k);
    }
    starts.push_back(plain.cp932.size());
    std::vector<services::TextEdit> edits;
    std::vector<services::TextEdit> expected;
    for (std::size_t k = 0; k < starts.size(); ++k) {
      if (random() % 3 != 0) continue;
      const std::size_t span = std::min<std::size_t>(random() % 3, starts.size() - 1 - k);
      const std::string& text = inserts[random() % inserts.size()];
      edits.push_back({starts[k], starts[k + span] - starts[k], text});
      const std::size_t from = plain.utf8Offsets[starts[k]];
      expected.push_back({from, plain.utf8Offsets[starts[k + span]] - from, text});
      k += span;
    }
    record.takeOver(edits, taken);
    ASSERT_EQ(taken.size(), expected.size()) << "round " << round;
    for (std::size_t k = 0; k < taken.size(); ++k) {
      EXPECT_EQ(taken[k].offset, expected[k].offset) << "round " << round << " edit " << k;
      EXPECT_EQ(taken[k].removed, expected[k].removed) << "round " << round << " edit " << k;
    }
  }
}

// The record seen as CP932 whole, converted there, the edits taken over: what the UTF-8
// conversion did before it looked only at the part from before the first mark.
std::optional<std::string> plainUtf8Conversion(const ward::RecordAnalysis& analysis,
                                               const std::string& record) {
  services::Utf8Record whole;
  whole.assign(record);
  std::vector<std::size_t> cities;
  services::findCopies(whole.cp932(), ward::kCity, cities);
  if (cities.empty()) return std::nullopt;
  std::vector<services::TextEdit> edits;
  if (!analysis.convertRecord(whole.cp932(), cities, edits)) return record;
  std::vector<services::TextEdit> taken;
  whole.takeOver(edits, taken);
  return services::editedText(record, taken);
}

// Records of 堺市 in UTF-8, 芬s behind characters whose CP932 ends in 0x8D (ロ, ｍ) and
// behind others, bytes that are not UTF-8, characters outside CP932 and towns.
TEST(FastPaths, Utf8ConversionAgreesWithSeeingTheWholeRecord) {
  const ward::ConversionTable table = [] {
    ward::ConversionTable t;
    t.addLine(";");
    t.addLine(cp932("三原台"));
    t.addLine(";");
    t.addLine(cp932("鳳東町"));
    t.addLine(cp932("s三原台"));
    return t;
  }();
  const ward::SplitTownRules rules = ward::builtInSplitTownRules();
  const ward::RecordAnalysis analysis(ward::kWardNames, rules, table);
  run::RecordConversion conversion(analysis, services::TextEncoding::kUtf8);
  const std::vector<std::string> pieces = {
      "堺市", "芬s", "ロ", "ｍ", "芬", "s", "三原台", "鳳東町", "美原町", "北区", "2-11-7", "1",
      " ", ",", "\x80", "\xE5\xA0", "\xBA", "😀", "〜", "a", "東京都"};
  std::mt19937 random(17);
  std::vector<std::size_t> marks;
  for (int round = 0; round < 20000; ++round) {
    std::string record;
    for (std::size_t k = random() % 10; k > 0; --k) record += pieces[random() % pieces.size()];
    services::findCopies(record, conversion.marks(), marks);
    const run::RecordOutcome outcome = conversion.convert<services::TextEncoding::kUtf8>(record, marks);
    std::optional<std::string> fast;
    if (outcome == run::RecordOutcome::kConverted) {
      fast = services::editedText(record, conversion.edits());
    } else if (outcome == run::RecordOutcome::kNotConverted) {
      fast = record;
    }
    EXPECT_EQ(fast, plainUtf8Conversion(analysis, record)) << "round " << round;
  }
}

// Every count a record's pieces come in, from every offset in a block, against memcpy: no
// byte around the copy changes, and the copy returns its end.
TEST(FastPaths, ByteCopyAgreesWithMemcpy) {
  std::mt19937 random(29);
  std::string from(200, '\0');
  for (char& c : from) c = static_cast<char>(random());
  for (std::size_t count = 0; count <= 150; ++count) {
    for (std::size_t at = 0; at < 16; ++at) {
      std::string fast(200, '\x55');
      std::string plain = fast;
      const char* source = from.data() + (count + at) % 17;
      std::memcpy(plain.data() + at, source, count);
      EXPECT_EQ(services::copyBytes(fast.data() + at, source, count), fast.data() + at + count);
      EXPECT_EQ(fast, plain) << "count " << count << " at " << at;
    }
  }
}

// Edits anywhere in texts of up to 200 bytes, inserting up to 70 bytes, against joining
// the pieces one by one; one edit also in the form that takes the bytes before the text.
TEST(FastPaths, EditedTextAgreesWithJoiningThePieces) {
  std::mt19937 random(31);
  std::string filler(300, '\0');
  for (char& c : filler) c = static_cast<char>(random());
  for (int round = 0; round < 5000; ++round) {
    const std::string text = randomText(random, random() % 30);
    std::vector<services::TextEdit> edits;
    std::string plain;
    std::size_t kept = 0;
    while (kept < text.size() && random() % 3 != 0) {
      const std::size_t offset = kept + random() % (text.size() - kept + 1);
      const std::size_t removed = random() % (text.size() - offset + 1) / 2;
      const std::string_view inserted =
          std::string_view(filler).substr(random() % 200, random() % 71);
      edits.push_back({offset, removed, inserted});
      plain += text.substr(kept, offset - kept);
      plain += inserted;
      kept = offset + removed;
    }
    plain += text.substr(kept);
    ASSERT_EQ(services::editedSize(text, edits), plain.size()) << "round " << round;
    EXPECT_EQ(services::editedText(text, edits), plain) << "round " << round;
    if (edits.size() != 1) continue;
    // The one-edit form, after bytes that come before the text.
    const std::size_t lead = random() % 100;
    const std::string read = filler.substr(0, lead) + text;
    std::string fast(lead + plain.size(), '\0');
    EXPECT_EQ(services::copyWithOneEdit(std::string_view(read).substr(lead), edits[0],
                                        fast.data(), lead),
              fast.data() + fast.size());
    EXPECT_EQ(fast, filler.substr(0, lead) + plain) << "round " << round;
  }
}

}  // namespace
}  // namespace kuwake
