/*
 * Checks the byte-level text functions on plain and CP932 strings. Positions count from 1 and
 * lengths are in bytes, so a two-byte character can be matched from its middle or cut in half. A
 * search that finds nothing returns 0, while a start below 1 throws a Failure with code 5.
 */
#include "services/byte_text.h"

#include <gtest/gtest.h>

#include "services/failure.h"
#include "support/cp932.h"

namespace kuwake::services {
namespace {

using testing::cp932;

// Both start and expected are positions counted from 1 in the whole text, not from start; expected
// 0 means not found.
struct FindCase {
  std::size_t start;
  std::string text;
  std::string pattern;
  std::size_t expected;
};

TEST(FindBytes, SearchesEveryByteOffset) {
  const FindCase cases[] = {
      {1, "\x83\x41", "A", 2},               // the trail byte of ア matches A
      {1, "19", "", 1},                      // empty pattern: the start
      {2, "19", "", 2},
      {1, "", "", 0},                        // but never in an empty text
      {3, "19", "1", 0},                     // start beyond the text
      {3, "19", "", 0},
      {1, "19", "19", 1},
      {1, "1", "19", 0},                     // text shorter than the pattern
      {1, "abcabc", "bc", 2},
      {3, "abcabc", "bc", 5},
      {1, cp932("大阪府堺市三原台"), cp932("堺市"), 7},
      {1, "\x8E\x8D\xE4\x8E\x73", cp932("堺市"), 2},  // straddles a character boundary
  };
  for (const FindCase& c : cases) {
    EXPECT_EQ(findBytes(c.start, c.text, c.pattern), c.expected)
        << "start " << c.start << " text " << c.text << " pattern " << c.pattern;
  }
}

// Position 0 is an error and not a miss, unlike a start beyond the text, which gives 0.
TEST(FindBytes, StartBelowOneIsError5) {
  try {
    (void)findBytes(0, "abc", "a");
    FAIL() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.code(), 5);
  }
}

TEST(CompareText, ComparesUnsignedBytesAndLength) {
  EXPECT_LT(compareText("a", "a "), 0);
  EXPECT_GT(compareText("a ", "a"), 0);
  EXPECT_EQ(compareText(cp932("美原町"), cp932("美原町")), 0);
  EXPECT_NE(compareText(cp932("Ａ"), "A"), 0);
  EXPECT_GT(compareText("\x81", "\x7F"), 0);  // 0x81 is above 0x7F, not a negative char
}

// Three bytes of 堺市 are 堺 and the first byte of 市. A count above the length gives the whole text.
TEST(CutBytes, LeftAndRightCutBytesNotCharacters) {
  EXPECT_EQ(leftBytes(cp932("堺市"), 3), "\x8D\xE4\x8E");
  EXPECT_EQ(leftBytes("abc", 10), "abc");
  EXPECT_EQ(rightBytes("abc", 2), "bc");
  EXPECT_EQ(rightBytes("abc", 10), "abc");
  EXPECT_EQ(leftBytes("abc", 0), "");
}

TEST(OverwriteBytes, KeepsTheLengthAndChecksTheStart) {
  std::string text = cp932("堺市美原町1");
  // 堺市 fills bytes 1 to 4, so bytes 5 to 10 are 美原町 and the final "1" stays.
  overwriteBytes(text, 5, 6, cp932("美原区"));
  EXPECT_EQ(text, cp932("堺市美原区1"));

  std::string shortText = "abc";
  // Only two bytes remain from position 2, so "XY" is written and "ZW" dropped.
  overwriteBytes(shortText, 2, 10, "XYZW");
  EXPECT_EQ(shortText, "aXY");

  // The text still has three bytes, so 0 and 4 lie just outside it on either side.
  for (const std::size_t start : {std::size_t{0}, std::size_t{4}}) {
    try {
      overwriteBytes(shortText, start, 1, "Q");
      FAIL() << "no failure for start " << start;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code(), 5);
    }
  }
}

}  // namespace
}  // namespace kuwake::services
