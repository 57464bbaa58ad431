// The fast paths of the conversion against a plain reading of their rules, over many
// generated records: the byte search, which skips ahead on the pattern's last byte; the
// reading of whole lines in pieces, which must give the lines that reading one line at a
// time gives; and the batches converted in shares on the worker team, which must give
// every record the bytes and the files that converting it alone gives.
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run/record_batch.h"
#include "services/byte_text.h"
#include "services/failure.h"
#include "services/text_file.h"
#include "services/worker_team.h"
#include "support/cp932.h"
#include "support/temp_folder.h"
#include "ward/city_words.h"
#include "ward/split_town_rules.h"
#include "ward/ward_fixtures.h"
#include "ward/ward_names.h"

namespace kuwake {
namespace {

using testing::cp932;

// Pieces that make the search and the analysis stumble: 堺市 and its halves, its bytes
// in other characters, repeats that overlap, towns of the table, wards, lot numbers of
// both widths, separators and a NUL.
const std::vector<std::string> kPieces = {
    cp932("堺市"),   cp932("堺"),     cp932("市"),     "\x8D",           "\xE4",
    "\x8E",          "\x73",          "s",             "\x8D\xE4\x8D\xE4\x8E\x73",
    "\x8E\x73\x8E\x73", cp932("大阪府"), cp932("三原台"), cp932("北野田"), cp932("黒山"),
    cp932("北区"),   cp932("美原町"), cp932("２丁１"), "1-2",            ",",
    " ",             std::string(1, '\0')};

std::string randomText(std::mt19937& random, std::size_t pieces) {
  std::string text;
  for (std::size_t k = 0; k < pieces; ++k) text += kPieces[random() % kPieces.size()];
  return text;
}

// 1-based position of the first copy of pattern that starts at or after start; an empty
// pattern is found at start; nothing is found in an empty text or beyond its end.
std::size_t plainFind(std::size_t start, std::string_view text, std::string_view pattern) {
  if (text.empty() || start > text.size()) return 0;
  if (pattern.empty()) return start;
  for (std::size_t position = start; position + pattern.size() <= text.size() + 1; ++position) {
    if (text.substr(position - 1, pattern.size()) == pattern) return position;
  }
  return 0;
}

TEST(FastPaths, ByteSearchAgreesWithComparingAtEveryOffset) {
  std::mt19937 random(20261218);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = randomText(random, random() % 12);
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
    const std::size_t start = 1 + random() % (text.size() + 2);
    EXPECT_EQ(services::findBytes(start, text, pattern), plainFind(start, text, pattern))
        << "round " << round << " start " << start;
  }
}

// The lines of a file, one at a time, or as pieces of whole lines taken apart; the code
// of the failure that ended the reading, 0 for none.
struct ReadLines {
  std::vector<std::string> lines;
  int failure = 0;
};

ReadLines readOneAtATime(const std::string& file) {
  ReadLines read;
  try {
    services::InputFile input = services::InputFile::openForInput(file);
    std::string line;
    while (!input.atEndOfFile()) {
      input.readRecordLine(line);
      read.lines.push_back(line);
    }
  } catch (const services::Failure& failure) {
    read.failure = failure.code();
  }
  return read;
}

ReadLines readInPieces(const std::string& file, std::size_t maxBytes) {
  ReadLines read;
  try {
    services::InputFile input = services::InputFile::openForInput(file);
    while (!input.atEndOfFile()) {
      services::WholeLines lines = input.readWholeLines(maxBytes);
      EXPECT_FALSE(lines.bytes.empty());
      while (!lines.bytes.empty()) read.lines.emplace_back(services::takeWholeLine(lines));
    }
  } catch (const services::Failure& failure) {
    read.failure = failure.code();
  }
  return read;
}

TEST(FastPaths, PiecesOfWholeLinesHoldTheLinesOneAtATimeReads) {
  const testing::TempFolder folder;
  const std::string file = (folder / "lines.txt").string();
  std::mt19937 random(20261220);
  const std::vector<std::string> ends = {"\r", "\r\n", "\n", "\x1A", "\r\r\n", "\n\r"};
  for (int round = 0; round < 60; ++round) {
    // Some files pass a read buffer's end, some hold a line of the longest length or one
    // byte longer, and some end in a 0x1A.
    std::string bytes;
    const std::size_t size = round % 3 == 0 ? 2'500'000 : 1 + random() % 3000;
    while (bytes.size() < size) {
      if (random() % 400 == 0) {
        bytes += std::string(services::kMaxLineBytes + (random() % 8 == 0 ? 1 : 0), 'a');
      } else {
        bytes += randomText(random, random() % 4);
      }
      bytes += ends[random() % ends.size()];
    }
    if (round % 4 == 1) bytes += "\x1A";
    testing::writeBytes(file, bytes);
    const ReadLines expected = readOneAtATime(file);
    for (const std::size_t maxBytes : {std::size_t{1}, std::size_t{7}, std::size_t{512 * 1024}}) {
      const ReadLines pieces = readInPieces(file, maxBytes);
      ASSERT_EQ(pieces.failure, expected.failure) << "round " << round << " max " << maxBytes;
      ASSERT_EQ(pieces.lines, expected.lines) << "round " << round << " max " << maxBytes;
    }
  }
}

TEST(FastPaths, BatchesConvertEveryRecordAsOneAtATime) {
  const ward::WardNames wardNames = ward::builtInWardNames();
  const ward::SplitTownRules splitTownRules = ward::builtInSplitTownRules();
  const ward::ConversionTable table =
      ward::loadTableFrom(ward::tableFileBytes({";堺区", "北野田", ";中区", ";東区", "黒山"}));
  const ward::RecordAnalysis analysis(wardNames, splitTownRules, table);
  services::WorkerTeam team;
  run::RecordBatch batch(analysis);
  std::mt19937 random(20261219);
  // Fewer records than shares, a few more, and many: shares may be empty or start on
  // either byte of a CR LF.
  for (const std::size_t count : {1, 2, 7, 3000, 20000}) {
    std::string source;  // whole lines, as a read buffer holds them
    std::string expectedConverted;
    std::string expectedRejected;
    std::uint64_t expectedConvertedCount = 0;
    std::uint64_t expectedRejectedCount = 0;
    for (std::size_t k = 0; k < count; ++k) {
      // The last line may end at the end of the file, closed by a 0x1A or not.
      const bool last = k + 1 == count;
      std::string record = randomText(random, random() % 10);
      if (last && record.empty()) record = "x";
      source += record + (last && k % 2 == 0 ? (k % 4 == 0 ? "\x1A" : "") : k % 3 == 0 ? "\r" : "\r\n");
      const ward::Conversion alone = ward::convertRecord(analysis, record);
      expectedConverted += alone.record + "\r\n";
      if (alone.recordConverted) ++expectedConvertedCount;
      if (!alone.resumePositions.empty() && !alone.recordConverted) {
        expectedRejected += alone.record + "\r\n";
        ++expectedRejectedCount;
      }
    }

    batch.fill(services::WholeLines{source, true});
    source.assign(source.size(), '?');  // the batch holds its own copy
    team.start(batch.conversion());
    team.wait();

    std::string converted;
    std::string rejected;
    std::uint64_t convertedCount = 0;
    std::uint64_t rejectedCount = 0;
    std::size_t records = 0;
    for (std::size_t share = 0; share < batch.shareCount(); ++share) {
      const run::RecordBatch::ShareOutput& output = batch.output(share);
      ASSERT_EQ(output.convertedEnds.size(), output.rejectedEnds.size());
      // Each end lies behind the record it closes, in both texts.
      for (std::size_t k = 0; k < output.convertedEnds.size(); ++k) {
        const std::size_t begin = k == 0 ? 0 : output.convertedEnds[k - 1];
        ASSERT_EQ(output.converted.substr(begin, output.convertedEnds[k] - begin),
                  expectedConverted.substr(converted.size() + begin,
                                           output.convertedEnds[k] - begin));
      }
      if (!output.convertedEnds.empty()) {
        EXPECT_EQ(output.convertedEnds.back(), output.converted.size());
        EXPECT_EQ(output.rejectedEnds.back(), output.rejected.size());
      }
      records += output.convertedEnds.size();
      converted += output.converted;
      rejected += output.rejected;
      convertedCount += output.convertedRecords;
      rejectedCount += output.notConvertedRecords;
    }
    EXPECT_EQ(records, count);
    EXPECT_EQ(converted, expectedConverted) << count;
    EXPECT_EQ(rejected, expectedRejected) << count;
    EXPECT_EQ(convertedCount, expectedConvertedCount) << count;
    EXPECT_EQ(rejectedCount, expectedRejectedCount) << count;
  }
}

}  // namespace
}  // namespace kuwake
