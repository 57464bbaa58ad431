#include "services/text/source_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>

#include "services/text/utf8_sequence.h"
#include "services/text/utf8_validator.h"
#include "support/cp932.h"

namespace kuwake::services {
namespace {

using std::string_literals::operator""s;
using testing::cp932;

struct ValidatorCase {
  std::string bytes;
  bool valid;
  bool multiByte;
};

// Each case is fed whole and then in every split into two pieces, and byte by byte: a
// sequence cut between two pieces must read as if it came in one.
TEST(Utf8Validator, TellsWellFormedUtf8FromTheRestWhereverThePiecesEnd) {
  const ValidatorCase cases[] = {
      {"", true, false},
      {"plain ascii, long enough for the eight-byte steps", true, false},
      {"\xC2\x80", true, true},                        // U+0080, the first two-byte one
      {"\xDF\xBF", true, true},                        // U+07FF
      {"\xE0\xA0\x80", true, true},                    // U+0800
      {"\xED\x9F\xBF", true, true},                    // U+D7FF, just below the surrogates
      {"\xEF\xBF\xBF", true, true},                    // U+FFFF
      {"\xF0\x90\x80\x80", true, true},                // U+10000
      {"\xF4\x8F\xBF\xBF", true, true},                // U+10FFFF, the last
      {"0123456\xE5\xA0\xBA\xE5\xB8\x82" "abcdefgh", true, true},  // 堺市 amid ASCII
      {"\xC0\x80", false, false},                      // overlong NUL
      {"\xC1\xBF", false, false},                      // overlong
      {"\xE0\x9F\xBF", false, false},                  // overlong three-byte
      {"\xED\xA0\x80", false, false},                  // a surrogate
      {"\xF0\x8F\xBF\xBF", false, false},              // overlong four-byte
      {"\xF4\x90\x80\x80", false, false},              // beyond U+10FFFF
      {"\xF5\x80\x80\x80", false, false},
      {"\x80", false, false},                          // a stray continuation byte
      {"abc\xE5\xA0", false, true},                    // cut off at the end
      {"\xE5\xA0" "a", false, true},                   // continuation missing
      {"\xE5\xA0\xBA\xBA", false, true},               // one continuation too many
      {"\x8D\xE4\x8E\x73", false, false},              // 堺市 in CP932
      {"\xE0\x40", false, false},                      // a CP932 pair with an E0 lead
      {"\xFF\xFE", false, false},
  };
  for (const ValidatorCase& c : cases) {
    Utf8Validator whole;
    whole.feed(c.bytes);
    EXPECT_EQ(whole.valid(), c.valid) << c.bytes;
    if (c.valid) {
      EXPECT_EQ(whole.sawMultiByte(), c.multiByte) << c.bytes;
    }
    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
      Utf8Validator pieces;
      pieces.feed(std::string_view(c.bytes).substr(0, split));
      pieces.feed(std::string_view(c.bytes).substr(split));
      EXPECT_EQ(pieces.valid(), c.valid) << c.bytes << " split at " << split;
    }
    Utf8Validator bytes;
    for (const char byte : c.bytes) bytes.feed(std::string_view(&byte, 1));
    EXPECT_EQ(bytes.valid(), c.valid) << c.bytes << " byte by byte";
  }
}

// Whether text is well-formed UTF-8, character by character.
bool walksAsUtf8(std::string_view text) {
  for (std::size_t k = 0; k < text.size();) {
    const std::optional<Utf8Character> character = utf8CharacterAt(text, k);
    if (!character) return false;
    k += character->length;
  }
  return true;
}

// Long texts of ASCII runs, well-formed sequences of every length and now and then a piece
// that breaks the rules, fed in pieces of random size: the sixteen-byte checks must agree
// with the walk wherever the blocks and the pieces fall.
TEST(Utf8Validator, AgreesWithACharacterWalkOnLongTexts) {
  const std::string parts[] = {
      "a",  "0123456789abcdef", "\xC2\xA9", "\xDF\xBF", "\xE0\xA0\x80", "\xE5\xA0\xBA",
      "\xED\x9F\xBF", "\xEF\xBF\xBD", "\xF0\x90\x80\x80", "\xF0\xA0\xAE\xB7", "\xF4\x8F\xBF\xBF",
      "\r\n",
  };
  const std::string breaking[] = {
      "\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8", "\xFF", "\xE5\xA0", "\xE5", "\xF0\x90\x80",
      "\x8D\xE4\x8E\x73",
  };
  std::mt19937 random(2026);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t count = random() % 60;
    for (std::size_t k = 0; k < count; ++k) text += parts[random() % std::size(parts)];
    if (round % 2 == 0) {
      text.insert(random() % (text.size() + 1), breaking[random() % std::size(breaking)]);
    }
    const bool expected = walksAsUtf8(text);
    Utf8Validator validator;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t piece = 1 + random() % 40;
      validator.feed(std::string_view(text).substr(at, piece));
      at += piece;
    }
    ASSERT_EQ(validator.valid(), expected) << "round " << round << ": " << text;
  }
}

// The two forms of the block check, sixteen bytes at a time and thirty-two, over texts long
// enough for every step of the wide one: mostly kana, kanji and ASCII, as addresses are,
// now and then a rare sequence or one that breaks the rules, anywhere in the blocks.
TEST(Utf8Validator, WideBlockCheckAgreesWithTheNarrowOne) {
  if (!Utf8Validator::wideBlocks()) GTEST_SKIP() << "this processor has no AVX2";
  const std::string parts[] = {
      "\xE5\xA0\xBA", "\xE5\xB8\x82", "\xE3\x81\x82", "\xE8\x8A\xAC", "1", "-", ",", "\r\n",
      "\xC2\xA9", "\xE0\xA0\x80", "\xED\x9F\xBF", "\xF0\xA0\xAE\xB7", "\xF4\x8F\xBF\xBF",
  };
  const std::string breaking[] = {
      "\x80", "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF", "\xE5\xA0", "\xF0\x90\x80",
  };
  std::mt19937 random(2027);
  std::size_t broken = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text = "abc";
    const std::size_t count = random() % 120;
    for (std::size_t k = 0; k < count; ++k) {
      // Mostly the first eight, the common characters of an address.
      const std::size_t part = random() % 4 != 0 ? random() % 8 : random() % std::size(parts);
      text += parts[part];
    }
    if (round % 2 == 0) {
      text.insert(3 + random() % (text.size() - 2), breaking[random() % std::size(breaking)]);
    }
    const char* const at = text.data() + 3;
    const char* const end = text.data() + text.size();
    bool narrowHigh = false;
    bool wideHigh = false;
    const char* const narrow = Utf8Validator::checkedUpTo(at, end, narrowHigh, false);
    const char* const wide = Utf8Validator::checkedUpTo(at, end, wideHigh, true);
    ASSERT_EQ(wide, narrow) << "round " << round << ": " << text;
    if (narrow == nullptr) {
      ++broken;
      continue;
    }
    ASSERT_EQ(narrow, at + (end - at) / 16 * 16) << text;
    const std::string_view checked(at, static_cast<std::size_t>(narrow - at));
    ASSERT_EQ(wideHigh, narrowHigh) << text;
    ASSERT_EQ(narrowHigh, std::any_of(checked.begin(), checked.end(), [](char c) {
                return static_cast<unsigned char>(c) >= 0x80;
              }))
        << text;
  }
  // Both answers occur, so that agreeing says something.
  EXPECT_GT(broken, 500U);
  EXPECT_LT(broken, 2000U);
}

SourceForm formOf(std::string_view bytes) {
  FormRecognition recognition;
  recognition.feed(bytes);
  return recognition.form();
}

constexpr SourceForm kCp932Cr{TextEncoding::kCp932, false, LineEnd::kCr};
constexpr SourceForm kCp932Lf{TextEncoding::kCp932, false, LineEnd::kLf};
constexpr SourceForm kUtf8Cr{TextEncoding::kUtf8, false, LineEnd::kCr};
constexpr SourceForm kUtf8Lf{TextEncoding::kUtf8, false, LineEnd::kLf};
constexpr SourceForm kUtf8BomCr{TextEncoding::kUtf8, true, LineEnd::kCr};
constexpr SourceForm kUtf8BomLf{TextEncoding::kUtf8, true, LineEnd::kLf};
constexpr SourceForm kUtf16{TextEncoding::kUtf16, true, LineEnd::kCr};

struct FormCase {
  const char* what;
  std::string bytes;
  SourceForm form;
};

TEST(FormRecognition, FindsEncodingAndLineEndFromTheBytes) {
  const std::string kanji = "大阪府堺市三原台2-11-7";
  const std::string pastSample(kFormSampleBytes, 'a');
  const FormCase cases[] = {
      {"empty", "", kCp932Cr},
      {"one byte", "a", kCp932Cr},
      {"one LF", "\n", kCp932Lf},
      {"one CR", "\r", kCp932Cr},
      {"one byte of a mark", "\xEF", kCp932Cr},
      {"two bytes of a mark", "\xEF\xBB", kCp932Cr},
      {"ASCII CR LF", "a\r\nb\r\n", kCp932Cr},
      {"ASCII LF", "a\nb\n", kCp932Lf},
      {"CP932 CR LF", cp932(kanji) + "\r\n\x1A", kCp932Cr},
      {"CP932 CR", cp932(kanji) + "\r" + cp932(kanji) + "\r", kCp932Cr},
      {"CP932 LF", cp932(kanji) + "\n" + cp932(kanji) + "\n", kCp932Lf},
      {"CP932 in-cell LF first", cp932(kanji) + "\n" + cp932(kanji) + "\r\n", kCp932Cr},
      {"UTF-8 CR LF", kanji + "\r\n", kUtf8Cr},
      {"UTF-8 LF", kanji + "\n" + kanji + "\n", kUtf8Lf},
      {"UTF-8 ending in 0x1A", kanji + "\n\x1A", kUtf8Lf},
      {"UTF-8 with mark CR LF", "\xEF\xBB\xBF" + kanji + "\r\n", kUtf8BomCr},
      {"UTF-8 with mark LF", "\xEF\xBB\xBF" + kanji + "\n", kUtf8BomLf},
      {"mark alone", "\xEF\xBB\xBF", kUtf8BomCr},
      // The mark settles it: a sequence that is not UTF-8 after it is kept, not a reason.
      {"mark then CP932", "\xEF\xBB\xBF" + cp932(kanji) + "\n", kUtf8BomLf},
      {"UTF-8 with one bad byte at the end", kanji + "\n" + kanji + "\xFF\n", kCp932Lf},
      {"UTF-8 cut short at the end", kanji + "\n\xE5\xA0", kCp932Lf},
      {"UTF-16 LE", "\xFF\xFE" "a\0\n\0"s, kUtf16},
      {"UTF-16 BE", "\xFE\xFF\0a\0\n"s, kUtf16},
      {"CR only beyond the sample", "x\n" + pastSample + "\r\n", kCp932Lf},
      {"CR as the sample's last byte", "x\n" + pastSample.substr(3) + "\r\n", kCp932Cr},
      {"UTF-8 beyond the sample", pastSample + kanji, kUtf8Cr},
      {"CP932 beyond the sample", pastSample + cp932(kanji), kCp932Cr},
  };
  for (const FormCase& c : cases) {
    EXPECT_EQ(formOf(c.bytes), c.form) << c.what;
    FormRecognition bytes;
    for (const char byte : c.bytes) bytes.feed(std::string_view(&byte, 1));
    EXPECT_EQ(bytes.form(), c.form) << c.what << ", fed byte by byte";
  }
}

TEST(FormRecognition, StopsWantingBytesOnceTheFormIsSettled) {
  const std::string sample(kFormSampleBytes, 'a');
  {
    // CP932: settled at the first kanji once the line end is, without reading on.
    FormRecognition recognition;
    EXPECT_TRUE(recognition.feed(sample.substr(1)));
    EXPECT_FALSE(recognition.feed(cp932("堺市") + "\r\n"));
    EXPECT_FALSE(recognition.feed("\xE5\xA0\xBA"));
    EXPECT_EQ(recognition.form(), kCp932Cr);
  }
  {
    // A CR settles the line end at once; a kanji then settles the encoding.
    FormRecognition recognition;
    EXPECT_TRUE(recognition.feed("a\r\n"));
    EXPECT_FALSE(recognition.feed(cp932("堺")));
  }
  {
    // UTF-8 without a mark stays open to the end: one bad byte anywhere makes it CP932.
    FormRecognition recognition;
    EXPECT_TRUE(recognition.feed("堺市\r\n" + sample));
    EXPECT_TRUE(recognition.feed("堺市\r\n"));
  }
  {
    // With the mark, nothing past the sample matters; UTF-16 is settled by its mark.
    FormRecognition utf8;
    EXPECT_TRUE(utf8.feed("\xEF\xBB\xBF"));
    EXPECT_FALSE(utf8.feed(sample));
    FormRecognition utf16;
    EXPECT_FALSE(utf16.feed("\xFF\xFE"));
  }
}

}  // namespace
}  // namespace kuwake::services
