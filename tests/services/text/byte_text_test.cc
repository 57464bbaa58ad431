/*
 * Checks the byte-level text helpers, where offsets, lengths and order count bytes and a two-byte
 * CP932 character gets no special treatment. The tests share no state and can run in any order.
 * Searching and cutting may therefore land in the middle of a character, and the expected values
 * pin that down. Overwriting is the one operation here expected to throw, when its offset lies
 * outside the text.
 */
#include "services/text/byte_text.h"

#include <gtest/gtest.h>

#include "services/failure.h"
#include "support/cp932.h"

namespace kuwake::services {
namespace {

using testing::cp932;

constexpr std::size_t kNone = kNotFound;

struct FindCase {
  std::string text;
  std::string pattern;
  std::size_t fromOffset;
  std::size_t expected;
};

TEST(FindOffset, SearchesEveryByteOffset) {
  // Offsets count from the start of the text even when the search begins later: "bc" in "abcabc"
  // from 2 is 4, not 2.
  const FindCase cases[] = {
      {"\x83\x41", "A", 0, 1},               // the trail byte of ア matches A
      {"19", "", 0, 0},                      // empty pattern: the start
      {"19", "", 1, 1},
      {"", "", 0, kNone},                    // but never in an empty text
      {"19", "1", 2, kNone},                 // start beyond the text
      {"19", "", 2, kNone},
      {"19", "19", 0, 0},
      {"1", "19", 0, kNone},                 // text shorter than the pattern
      {"abcabc", "bc", 0, 1},
      {"abcabc", "bc", 2, 4},
      {cp932("大阪府堺市三原台"), cp932("堺市"), 0, 6},
      {"\x8E\x8D\xE4\x8E\x73", cp932("堺市"), 0, 1},  // straddles a character boundary
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(findOffset(c.text, c.pattern, c.fromOffset), c.expected)
        << "text " << c.text << " pattern " << c.pattern << " from " << c.fromOffset;
  }
}

TEST(FindCopies, TellsEveryCopyInOrder) {
  const struct {
    std::string text;
    std::vector<std::size_t> offsets;
  } cases[] = {
      {"xaay", {1}},
      {"aaa", {0, 1}},  // the second copy overlaps the first
      {"aabaa", {0, 3}},
      {"ab", {}},
      {"", {}},
  };
  std::vector<std::size_t> offsets = {7};  // emptied first
  // One vector serves all cases, so the {0, 1} left by "aaa" must be gone before "aabaa" gives {0,
  // 3}.
  for (const auto& c : cases) {
    findCopies(c.text, "aa", offsets);
    EXPECT_EQ(offsets, c.offsets) << c.text;
  }
}

TEST(CompareText, ComparesUnsignedBytesAndLength) {
  EXPECT_LT(compareText("a", "a "), 0);
  EXPECT_GT(compareText("a ", "a"), 0);
  EXPECT_EQ(compareText(cp932("美原町"), cp932("美原町")), 0);
  EXPECT_NE(compareText(cp932("Ａ"), "A"), 0);
  EXPECT_GT(compareText("\x81", "\x7F"), 0);  // 0x81 is above 0x7F, not a negative char
}

TEST(CutBytes, LeftCutsBytesNotCharacters) {
  // Three bytes are the whole of 堺 (8D E4) and only the lead byte 8E of 市.
  EXPECT_EQ(leftBytes(cp932("堺市"), 3), "\x8D\xE4\x8E");
  EXPECT_EQ(leftBytes("abc", 10), "abc");
  EXPECT_EQ(leftBytes("abc", 0), "");
}

TEST(OverwriteBytes, KeepsTheLengthAndChecksTheOffset) {
  std::string text = cp932("堺市美原町1");
  overwriteBytes(text, 4, 6, cp932("美原区"));
  EXPECT_EQ(text, cp932("堺市美原区1"));

  std::string shortText = "abc";
  // Only two bytes follow offset 1, so the count of 10 and the four new bytes are both cut to
  // "XY".
  overwriteBytes(shortText, 1, 10, "XYZW");
  EXPECT_EQ(shortText, "aXY");

  // The text is three bytes long, so offset 3, just past its last byte, is refused as 4 is.
  for (const std::size_t offset : {std::size_t{3}, std::size_t{4}}) {
    try {
      overwriteBytes(shortText, offset, 1, "Q");
      FAIL() << "no failure for offset " << offset;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 5);
    }
  }
}

}  // namespace
}  // namespace kuwake::services
