/*
 * Checks that a record shows UTF-8 bytes as CP932 text and that edits placed by offsets in that
 * view land at the right spot of the original bytes. Each test assigns a text, then compares the
 * view or passes edits to editedUtf8, where the record translates them before they are applied to
 * the UTF-8 text. Fixed cases cover characters without a CP932 form and broken UTF-8; the random
 * test compares with the same edits made directly on CP932.
 */
#include "services/text/utf8_record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "services/text/cp932_unicode.h"
#include "support/cp932.h"

namespace kuwake::services {
namespace {

using std::string_literals::operator""s;
using testing::cp932;
using testing::utf8;

struct ViewCase {
  const char* what;
  std::string utf8;
  std::string cp932;
  bool allInCp932;
};

// The record with the edits of its CP932 view taken over and made.
std::string editedUtf8(Utf8Record& record, std::string_view utf8,
                       std::span<const TextEdit> edits) {
  std::vector<TextEdit> taken;
  record.takeOver(edits, taken);
  return editedText(utf8, taken);
}

TEST(Utf8Record, SeesEachCharacterAsCp932WritesItOrAsTheStandIn) {
  // A valid character without a CP932 form becomes one CR, as the four bytes of 𠮷 do, while broken
  // UTF-8 gives one for each bad byte. Some literals are split because a hex escape would swallow
  // a following 2 or b.
  const ViewCase cases[] = {
      {"address", "大阪府堺市三原台2-11-7", cp932("大阪府堺市三原台2-11-7"), true},
      {"full-width digits and half-width kana", "堺市１２ｱｲ", cp932("堺市１２ｱｲ"), true},
      {"wave dash U+301C reads as ～", "\xE3\x80\x9C", "\x81\x60", true},
      {"minus U+2212 reads as －", "1\xE2\x88\x92" "2", "1\x81\x7C" "2", true},
      {"no CP932 form: 𠮷", "堺市𠮷野", cp932("堺市") + "\r" + cp932("野"), false},
      {"no CP932 form: emoji", "😀堺市", "\r" + cp932("堺市"), false},
      {"a byte that is not UTF-8", "堺市\xFF" "三", cp932("堺市") + "\r" + cp932("三"), false},
      {"a continuation byte alone", "a\x80" "b", "a\rb", false},
      {"a sequence cut short", "a\xE5\xA0", "a\r\r", false},
      {"a CP932 pair in UTF-8", "a\x8D\xE4\x8E\x73", "a\r\r\rs", false},
      {"a NUL and a CR of the record", "a\0\rb"s, "a\0\rb"s, true},
      {"empty", "", "", true},
  };
  // Shared by the cases, so assign must also reset the flag that an earlier case left false.
  Utf8Record record;
  for (const ViewCase& c : cases) {
    record.assign(c.utf8);
    EXPECT_EQ(record.cp932(), c.cp932) << c.what;
    EXPECT_EQ(record.allInCp932(), c.allInCp932) << c.what;
    EXPECT_EQ(editedUtf8(record, c.utf8, {}), c.utf8) << c.what << ": no edit, every byte as it came";
  }
}

struct EditCase {
  const char* what;
  std::string utf8;
  // Offsets and lengths count bytes of the CP932 view: after 〜堺市, offset 6 (2 + 4) means byte 9 of
  // the UTF-8 text.
  std::vector<TextEdit> edits;
  std::string edited;
};

TEST(Utf8Record, MakesTheEditsOnTheOriginalBytes) {
  const std::string ward = cp932("中区");
  const std::string ku = cp932("区");
  const EditCase cases[] = {
      {"ward after 堺市, 〜 U+301C kept", "〜堺市三原台〜2", {{6, 0, ward}}, "〜堺市中区三原台〜2"},
      {"characters outside CP932 around and inside the town", "𠮷堺市三😀台\xFF" "2",
       {{5, 0, ward}}, "𠮷堺市中区三😀台\xFF" "2"},
      {"美原町 becomes 美原区", "堺市美原町黒山", {{8, 2, ku}}, "堺市美原区黒山"},
      {"two cities, two edits", "堺市三原台,堺市美原町",
       {{4, 0, ward}, {19, 2, ku}}, "堺市中区三原台,堺市美原区"},
      {"an edit at the very end", "〜堺市", {{6, 0, ward}}, "〜堺市中区"},
  };
  Utf8Record record;
  for (const EditCase& c : cases) {
    record.assign(c.utf8);
    EXPECT_EQ(editedUtf8(record, c.utf8, c.edits), c.edited) << c.what;
  }
}

// CP932 text of random characters that survive the trip to Unicode and back, read from
// its UTF-8 form: the view is the text itself, and random edits made on the view give,
// in UTF-8, what the same edits made on the CP932 text give.
TEST(Utf8Record, RandomTextAndEditsAgreeWithCp932) {
  const Cp932Unicode& tables = Cp932Unicode::tables();
  std::vector<Cp932Code> codes;
  for (unsigned code = 0x20; code < 0x10000; ++code) {
    const std::optional<char32_t> codePoint = tables.unicodeOf(static_cast<Cp932Code>(code));
    // Where several codes share a code point, only the one the way back yields is kept; another
    // would make the view differ from the text.
    if (codePoint && tables.cp932Of(*codePoint) == code) {
      codes.push_back(static_cast<Cp932Code>(code));
    }
  }
  const std::string inserts[] = {cp932("中区"), cp932("美原区"), "", "x"};
  std::mt19937 random(13);
  Utf8Record record;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    std::vector<std::size_t> boundaries{0};
    const std::size_t characters = random() % 40;
    for (std::size_t k = 0; k < characters; ++k) {
      const Cp932Code code = codes[random() % codes.size()];
      if (code > 0xFF) text.push_back(static_cast<char>(code >> 8));
      text.push_back(static_cast<char>(code & 0xFF));
      boundaries.push_back(text.size());
    }
    const std::string utf8Text = utf8(text);  // in place while the record is used
    record.assign(utf8Text);
    ASSERT_EQ(record.cp932(), text);

    std::vector<TextEdit> edits;
    std::string edited;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
      if (random() % 4 != 0) continue;
      // Removes up to two whole characters, capped by those left, so the last boundary allows only
      // an insertion.
      const std::size_t span = std::min<std::size_t>(random() % 3, boundaries.size() - 1 - k);
      const TextEdit edit{boundaries[k], boundaries[k + span] - boundaries[k],
                          inserts[random() % std::size(inserts)]};
      edited += text.substr(kept, edit.offset - kept) + std::string(edit.inserted);
      kept = edit.offset + edit.removed;
      edits.push_back(edit);
      // With the loop's own step one character stays between edits: k = 2 and span = 2 go on at 5,
      // so edits rise and never overlap.
      k += span;
    }
    edited += text.substr(kept);
    ASSERT_EQ(editedUtf8(record, utf8Text, edits), utf8(edited)) << "round " << round;
  }
}

}  // namespace
}  // namespace kuwake::services
