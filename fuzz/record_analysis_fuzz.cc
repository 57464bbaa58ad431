// Fuzz target: the analysis of every 堺市 in an arbitrary record against a small fixed
// table, visited one by one. The visits end; each visits a 堺市 of the record as read and
// either leaves the record alone, inserts one ward name right after that 堺市, or turns the
// 美原町 behind it into 美原区; undoing those edits gives the record back; the converted
// flag is set exactly when something changed; the occurrence loop gives the same record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "services/text/byte_text.h"
#include "services/text/text_edit.h"
#include "ward/city_words.h"
#include "ward/conversion_table.h"
#include "ward/record_analysis.h"
#include "ward/split_town_rules.h"
#include "ward/town_variants.h"
#include "ward/ward_names.h"

namespace {

using kuwake::fuzz::check;
namespace ward = kuwake::ward;

// One town per ward, towns with variants, entries whose ward number names no ward, and an
// entry behind the first empty town that no search may reach.
ward::ConversionTable smallTable() {
  ward::ConversionTable table;
  const struct {
    std::string_view town;
    std::size_t wardNumber;
  } lines[] = {
      {"\x97\xEB\x94\xD4\x92\xAC", 0},                  // 零番町
      {"\x89\x93\x97\xA2\x8F\xAC\x96\xEC\x92\xAC", 1},  // 遠里小野町
      {"\x94\xAA\x93\x63\x8E\x9B\x92\xAC", 2},          // 八田寺町
      {"\x96\x6B\x96\xEC\x93\x63", 3},                  // 北野田
      {"\x96\x50\x93\x8C\x92\xAC", 4},                  // 鳳東町
      {"\x8E\x4F\x8C\xB4\x91\xE4", 5},                  // 三原台
      {"\x8C\xFC\x83\x96\x8B\x75\x92\xAC", 5},          // 向ヶ丘町
      {"\x95\x53\x90\xE3\x92\xB9\x90\xD4\x94\xA8\x92\xAC", 6},  // 百舌鳥赤畑町
      {"\x96\x6B\x94\x56\x92\xAC", 6},                  // 北之町
      {"\x8D\x95\x8E\x52", 7},                          // 黒山
      {"\x8F\xE3\x96\xEC\x8E\xC5\x92\xAC", 7},          // 上野芝町
      {"\x94\xAA\x94\xD4\x92\xAC", 8},                  // 八番町
      {"", 1},
      {"\x8C\xE3\x92\xAC", 2},                          // 後町
  };
  for (const auto& line : lines) {
    std::vector<std::string> variants = ward::foldVariants(line.town);
    table.store(std::string(line.town), line.wardNumber);
    for (std::string& variant : variants) table.store(std::move(variant), line.wardNumber);
  }
  return table;
}

const ward::WardNames& wardNames = ward::kWardNames;
const ward::SplitTownRules splitTownRules = ward::builtInSplitTownRules();
const ward::ConversionTable conversionTable = smallTable();
const ward::RecordAnalysis analysis(wardNames, splitTownRules, conversionTable);

bool isWardName(std::string_view text) {
  for (std::size_t number = 1; number <= ward::WardNames::kWardCount; ++number) {
    if (text == *wardNames.wardName(number)) return true;
  }
  return false;
}

// One change made by a call, 0-based: a ward inserted at offset, or 美原町 overwritten there.
struct Edit {
  std::size_t offset;
  std::size_t inserted;  // 0 for the overwrite
};

// Checks what one call did to the record and returns its edit, if any.
std::optional<Edit> editOfCall(const std::string& before, const std::string& after,
                               std::size_t city, std::size_t resume) {
  if (after == before) return std::nullopt;
  if (after.size() > before.size()) {
    const std::size_t inserted = after.size() - before.size();
    check(isWardName(std::string_view(after).substr(city + 4, inserted)),
          "what is inserted is a ward name");
    check(std::string(after).erase(city + 4, inserted) == before,
          "the ward goes right after the city name");
    check(resume == city + 4 + inserted, "resume right after the ward");
    return Edit{city + 4, inserted};
  }
  check(after.size() == before.size(), "a record never shrinks");
  std::size_t offset = city + 4;
  while (offset < before.size() && ward::kSeparators.find(before[offset]) != std::string::npos) {
    ++offset;
  }
  check(before.compare(offset, 6, ward::kMiharaTown) == 0 &&
            after.compare(offset, 6, ward::kMiharaWard) == 0,
        "an edit in place turns the Mihara town behind the separators into the ward");
  check(after.substr(0, offset) == before.substr(0, offset) &&
            after.substr(offset + 6) == before.substr(offset + 6),
        "nothing else changes");
  check(resume == offset + 6, "resume right after 美原区");
  return Edit{offset, 0};
}

// The edits that the occurrence loop reports against the source make the converted record
// out of it: in order, apart, each beginning and ending between two characters of the
// source (as a UTF-8 record's view needs them).
void checkReportedEdits(const std::string& source, const std::string& converted,
                        bool recordConverted) {
  std::vector<kuwake::services::TextEdit> reported;
  std::vector<std::size_t> cities;
  kuwake::services::findCopies(source, ward::kCity, cities);
  check(analysis.convertRecord(source, cities, reported) == recordConverted,
        "the occurrence loop converts as the visits one by one do");
  std::vector<bool> boundary(source.size() + 1, false);
  for (std::size_t k = 0; k < source.size(); k += kuwake::services::characterLength(source, k)) {
    boundary[k] = true;
  }
  boundary[source.size()] = true;
  std::string edited;
  std::size_t kept = 0;
  for (const kuwake::services::TextEdit& edit : reported) {
    check(edit.offset >= kept && edit.offset + edit.removed <= source.size(),
          "reported edits are in order and apart");
    check(boundary[edit.offset] && boundary[edit.offset + edit.removed],
          "a reported edit begins and ends between characters");
    edited.append(source, kept, edit.offset - kept).append(edit.inserted);
    kept = edit.offset + edit.removed;
  }
  edited += source.substr(kept);
  check(edited == converted, "the reported edits give the converted record");
  check(reported.empty() == !recordConverted, "edits are reported exactly when converted");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  std::string record = source;
  bool recordConverted = false;
  std::vector<Edit> edits;
  std::size_t insertedSoFar = 0;
  std::size_t lastSourceOffset = 0;
  std::size_t calls = 0;

  using kuwake::services::findOffset;
  for (std::size_t city = findOffset(record, ward::kCity); city != kuwake::services::kNotFound;) {
    check(++calls <= source.size(), "the loop over the occurrences ends");
    // Every visit is at a 堺市 of the record as read, later than the one before.
    const std::size_t sourceOffset = city - insertedSoFar;
    check(source.compare(sourceOffset, 4, ward::kCity) == 0, "a visit is at a 堺市 as read");
    check(calls == 1 || sourceOffset > lastSourceOffset, "each 堺市 is visited once, in order");
    lastSourceOffset = sourceOffset;

    const std::string before = record;
    const bool convertedBefore = recordConverted;
    std::vector<kuwake::services::TextEdit> callEdits;
    std::size_t resume = analysis.analyse(record, city, callEdits);
    // The change made to the record before the next search, as the record loop reads.
    record = kuwake::services::editedText(before, callEdits);
    resume += record.size() - before.size();
    recordConverted = recordConverted || !callEdits.empty();
    check(resume >= city, "resume is never before the occurrence");
    const std::optional<Edit> edit = editOfCall(before, record, city, resume);
    check(recordConverted == (convertedBefore || edit.has_value()),
          "converted exactly when a call changed the record");
    if (edit) {
      edits.push_back(*edit);
      insertedSoFar += edit->inserted;
    }
    city = findOffset(record, ward::kCity, resume);
  }
  std::string looped = source;
  check(analysis.convertRecord(looped) == recordConverted && looped == record,
        "the occurrence loop, with its shortcut, converts as the visits one by one do");
  checkReportedEdits(source, record, recordConverted);

  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    if (edit->inserted != 0) {
      record.erase(edit->offset, edit->inserted);
    } else {
      record.replace(edit->offset, 6, ward::kMiharaTown);
    }
  }
  check(record == source, "undoing the edits gives the record back");
  return 0;
}
